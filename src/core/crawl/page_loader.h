#pragma once

#include "crawl/found_link.h"
#include "crawl/html_signals.h"
#include "crawl/page_fields.h"
#include "fetch/fetcher.h"

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace pw
{

// Fetches one URL; stop aborts a transfer in progress.
using PageFetcher = std::function<FetchResult(const QString &url, const std::atomic<bool> &stop)>;

// The fetch's part of the crawl's options: stack, time-outs, user agent, certificate rule.
FetchOptions FetchOptionsOf(const CrawlOptions &options);

// FetchPage with the fetch options of options.
PageFetcher DefaultPageFetcher(const CrawlOptions &options);

// The links of a page as the scanners find them, before ProcessLink resolves them.
struct PageLinks {
    QString baseHref;
    std::vector<FoundLink> anchors; // a elements, in the scanner's order
    std::vector<FoundLink> areas;   // area elements, in document order
};

// One page as the crawl loop takes it: the fetch (or the local file read) and everything that
// depends on the body alone, so that it can be computed away from the crawl thread.
struct LoadedPage {
    FetchResult fetch;
    qint64 elapsedMs = 0; // how long the fetch or the file read took
    QString contentHash;  // ContentHash of the readable text; empty for an empty body
    qint32 words = 0;     // CountWords of the readable text
    PageFields fields;    // what StorePage writes, with the markup rule below
    bool fieldsStripped = false;
    PageLinks links;
    HtmlSignals htmlSignals; // canonical, meta robots, hreflang, images without alt
};

// Reads url as the crawl loop does: an existing local file is read by ReadPageFile, with the
// fetch's size limit; anything else is fetched. Sets fetch and elapsedMs.
void ReadPage(LoadedPage &page, const QString &url, const PageFetcher &fetcher,
              const std::atomic<bool> &stop);

// The parts of a read page that depend only on its body. They write different fields of the
// page and only read the body, so they may run at the same time on different threads.
enum class PagePart { Text, Fields, Links };
inline constexpr int kPagePartCount = 3;
// Text: content hash and word count of the readable text. Fields: the page fields by the Strip
// HTML Markup flag of this moment. Links: base href, a and area links (the a scan stops early
// when stop is set), and the page's HTML signals from the same lower-cased copy.
void ComputePagePart(LoadedPage &page, PagePart part, const CrawlLiveFlags &live,
                     const std::atomic<bool> &stop);

} // namespace pw
