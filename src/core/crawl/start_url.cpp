#include "crawl/start_url.h"

#include "text/text_search.h"

#include <QFileInfo>

namespace pw
{

QString PrepareStartUrl(const QString &typed)
{
    QString url = TrimLow(typed).toString();
    if (url.isEmpty())
        return url;
    if (StartsWithNoCase(url, QLatin1StringView("http://")))
        url.replace(0, 7, QStringLiteral("http://"));
    else if (StartsWithNoCase(url, QLatin1StringView("https://")))
        url.replace(0, 8, QStringLiteral("https://"));
    if (!QFileInfo(url).isFile() && !url.startsWith(QLatin1String("http")))
        url.prepend(QStringLiteral("http://"));
    return url;
}

StartProbe ProbeStartUrl(const QString &url, const PageFetcher &fetcher,
                         const std::atomic<bool> &stop)
{
    StartProbe probe{url, {}};
    if (QFileInfo(url).isFile())
        return probe;
    const FetchResult result = fetcher(url, stop);
    probe.errorMessage = result.errorMessage;
    if (!result.redirectTarget.isEmpty() && result.redirectTarget != url)
        probe.startUrl = result.redirectTarget;
    return probe;
}

} // namespace pw
