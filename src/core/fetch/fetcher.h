#pragma once

#include "fetch/fetch_options.h"
#include "fetch/fetch_result.h"

#include <QString>
#include <atomic>

// The page fetcher: one GET request turned into page text, on either HTTP stack.
//
// V1 never follows redirects and records their location; V3 follows up to five relocations.
// They also differ in the status of a request without answer (-1 against 404), in their
// time-outs and in how they decode the body. Every call runs on the calling thread and blocks
// until the request ends. Calls on the same thread reuse that thread's open connections to the
// same server; nothing is shared between threads.
// stopRequested, when given, is read throughout the transfer and ends it at once when set.
namespace pw
{

FetchResult FetchPage(const QString &url, const FetchOptions &options,
                      const std::atomic<bool> *stopRequested = nullptr);
FetchResult FetchPageV1(const QString &url, const FetchOptions &options,
                        const std::atomic<bool> *stopRequested = nullptr);
FetchResult FetchPageV3(const QString &url, const FetchOptions &options,
                        const std::atomic<bool> *stopRequested = nullptr);

// The status code of one GET as decimal text; the body is read and discarded. No stop check and
// no size limit, but the same time-outs and the same cap as a page fetch.
QString ProbeStatus(const QString &url, const FetchOptions &options);
QString ProbeStatusV1(const QString &url, const FetchOptions &options);
QString ProbeStatusV3(const QString &url, const FetchOptions &options);

} // namespace pw
