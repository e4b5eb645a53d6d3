#include "crawl_launcher.h"

#include <QThread>

namespace pw
{

// Wiring point: the crawl engine (TCollector, the start URL's clean-up and probe, the first
// folder of a URL) and the status probe are not part of this build yet. Until they are, Start
// reports that the crawler could not be started, a loaded project lists no categories, and the
// status check says it is not available.

QString PrepareTypedUrl(const QString &typed)
{
    return typed.trimmed();
}

QString ResolveStartUrl(const QString &url, const CrawlOptions &, const std::atomic<bool> &)
{
    return url;
}

QThread *CreateCrawler(const CrawlOptions &, CrawlState &, InternalUrlList &, CategoryList &,
                       ProjectStore &, CrawlObserver &)
{
    return nullptr;
}

StatusProbe StatusProbeFor(const CrawlOptions &)
{
    return {};
}

void AddCategoriesOf(const std::vector<TInternalUrl> &, CategoryList &) {}

} // namespace pw
