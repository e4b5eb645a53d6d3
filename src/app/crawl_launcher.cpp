/*
 * Thin forwarders from the window to the crawl engine: preparing and probing the start URL,
 * creating the collector thread, and rebuilding categories from a loaded project's pages.
 */
#include "crawl_launcher.h"

#include "crawl/collector.h"
#include "crawl/page_loader.h"
#include "crawl/start_url.h"

namespace pw
{

QString PrepareTypedUrl(const QString &typed)
{
    return PrepareStartUrl(typed);
}

QString ResolveStartUrl(const QString &url, const CrawlOptions &options,
                        const std::atomic<bool> &stop)
{
    return ProbeStartUrl(url, DefaultPageFetcher(options), stop).startUrl;
}

QThread *CreateCrawler(const CrawlOptions &options, CrawlState &state, InternalUrlList &urls,
                       CategoryList &categories, ProjectStore &store, CrawlObserver &observer)
{
    return new TCollector(options, state, urls, categories, store, observer);
}

void AddCategoriesOf(const std::vector<TInternalUrl> &pages, CategoryList &categories)
{
    for (const TInternalUrl &page : pages) {
        // Pages whose FirstFolder is empty add no category; CategoryList decides what a repeated
        // folder does.
        const QString folder = FirstFolder(page.FPage);
        if (!folder.isEmpty())
            categories.add(folder);
    }
}

} // namespace pw
