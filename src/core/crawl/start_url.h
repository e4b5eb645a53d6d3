#pragma once

#include "crawl/page_loader.h"

#include <QString>

namespace pw
{

// Start's clean-up of the typed URL: trimmed; an "http://" or "https://" scheme written in any
// case lower-cased, the rest kept as typed; "http://" put in front of a text that is neither
// the path of an existing local file nor begins with "http". Empty when nothing was typed.
QString PrepareStartUrl(const QString &typed);

// Start's probe: fetches the URL once (a local file is not fetched). When the fetch met a
// redirect whose target differs from the URL, the crawl starts at that target instead.
struct StartProbe {
    QString startUrl;     // the URL to crawl
    QString errorMessage; // the fetch's error message, if it failed
};
StartProbe ProbeStartUrl(const QString &url, const PageFetcher &fetcher,
                         const std::atomic<bool> &stop);

} // namespace pw
