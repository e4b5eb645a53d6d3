/*
 * Sends a page fetch or a status probe to the V3 stack when the options choose it, and to the V1
 * stack for any other setting.
 */
#include "fetch/fetcher.h"

namespace pw
{

FetchResult FetchPage(const QString &url, const FetchOptions &options,
                      const std::atomic<bool> *stopRequested)
{
    if (options.httpStack == HttpStack::V3)
        return FetchPageV3(url, options, stopRequested);
    return FetchPageV1(url, options, stopRequested);
}

QString ProbeStatus(const QString &url, const FetchOptions &options)
{
    if (options.httpStack == HttpStack::V3)
        return ProbeStatusV3(url, options);
    return ProbeStatusV1(url, options);
}

} // namespace pw
