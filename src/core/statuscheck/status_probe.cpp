/*
 * Makes a StatusProbe that calls ProbeStatus with fetch options derived once from the crawl
 * options.
 */
#include "statuscheck/status_probe.h"

#include "crawl/page_loader.h"
#include "fetch/fetcher.h"

namespace pw
{

StatusProbe ChosenStackProbe(const CrawlOptions &options)
{
    return
        [fetch = FetchOptionsOf(options)](const QString &url) { return ProbeStatus(url, fetch); };
}

} // namespace pw
