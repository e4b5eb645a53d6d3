#include "crawl_launcher.h"

#include <QThread>

namespace pw
{

// Wiring point: the crawl engine (TCollector, the start URL's clean-up and probe, the first
// folder of a URL) is not part of this build yet. Until it is, Start reports that the crawler
// could not be started, and a loaded project lists no categories.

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

void AddCategoriesOf(const std::vector<TInternalUrl> &, CategoryList &) {}

} // namespace pw
