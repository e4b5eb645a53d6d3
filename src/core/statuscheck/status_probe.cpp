#include "statuscheck/status_probe.h"

#include "fetch/fetcher.h"

namespace pw
{

StatusProbe ChosenStackProbe(const CrawlOptions &options)
{
    return [options](const QString &url) { return ProbeStatus(url, options); };
}

} // namespace pw
