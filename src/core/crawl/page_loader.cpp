/*
 * Turns a crawl URL into a LoadedPage in two stages: ReadPage fills the fetch result and its
 * timing, then ComputePagePart fills one body-derived part per call (text, fields or links).
 * FetchOptionsOf copies the transfer settings from the crawl options, and DefaultPageFetcher wraps
 * FetchPage with them. ScanLinks builds one PageHtml and hands it to the signal, base-href, anchor
 * and area scanners.
 */
#include "crawl/page_loader.h"

#include "crawl/anchor_scanner.h"
#include "crawl/area_scanner.h"
#include "crawl/base_href.h"
#include "fetch/text_file.h"
#include "html/readable_text.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace pw
{

FetchOptions FetchOptionsOf(const CrawlOptions &options)
{
    FetchOptions fetch;
    fetch.httpStack = options.httpStack;
    fetch.connectionTimeoutMs = options.connectionTimeoutMs;
    fetch.responseTimeoutMs = options.responseTimeoutMs;
    fetch.userAgent = options.userAgent;
    fetch.verifyCertificates = options.verifyCertificates;
    return fetch;
}

PageFetcher DefaultPageFetcher(const CrawlOptions &options)
{
    // The options are copied into the lambda, so the fetcher stays valid after the CrawlOptions it
    // came from is gone.
    return [fetch = FetchOptionsOf(options)](const QString &url, const std::atomic<bool> &stop) {
        return FetchPage(url, fetch, &stop);
    };
}

void ReadPage(LoadedPage &page, const QString &url, const PageFetcher &fetcher,
              const std::atomic<bool> &stop)
{
    QElapsedTimer clock;
    clock.start();
    // A URL naming an existing local file is read from disk without calling the fetcher, and stop
    // is not consulted there.
    if (QFileInfo(url).isFile())
        page.fetch = ReadPageFile(url);
    else
        page.fetch = fetcher(url, stop);
    // The timing covers the file read or the fetch, whichever ran.
    page.elapsedMs = clock.elapsed();
}

namespace
{

PageLinks ScanLinks(const QString &html, const std::atomic<bool> &stop, HtmlSignals *htmlSignals)
{
    PageLinks links;
    const PageHtml page(html); // lower-cased once for all the scanners
    *htmlSignals = ScanHtmlSignals(page);
    links.baseHref = BaseHref(page);
    // Each callback returns true to keep the scan going; only the anchor scan is given stop.
    ScanAnchorLinks(page, &stop, [&](const FoundLink &link) {
        links.anchors.push_back(link);
        return true;
    });
    ScanAreaLinks(page, [&](const FoundLink &link) {
        links.areas.push_back(link);
        return true;
    });
    return links;
}

} // namespace

void ComputePagePart(LoadedPage &page, PagePart part, const CrawlLiveFlags &live,
                     const std::atomic<bool> &stop)
{
    const QString &body = page.fetch.body;
    switch (part) {
    case PagePart::Text:
        // An empty body leaves contentHash empty and words at 0.
        if (!body.isEmpty()) {
            const ReadableTexts found = ReadableTextsAsFound(body);
            const QString text = CleanLines(found.text);
            page.contentHash = ContentHash(text);
            // Words are counted as a browser shows them, "a</td><td>b" as two; the hash keeps
            // reading the text as found.
            page.words = CountWords(found.wordText.isNull() ? text : CleanLines(found.wordText));
        }
        break;
    case PagePart::Fields:
        // The flag is read once and kept with the fields, so later readers know which markup rule
        // produced them even if it changes mid-crawl.
        page.fieldsStripped = live.stripHtmlMarkup.load();
        page.fields = ComputePageFields(body, page.fieldsStripped);
        break;
    case PagePart::Links:
        // The signals are written through the pointer, beside the links, from the same PageHtml.
        page.links = ScanLinks(body, stop, &page.htmlSignals);
        break;
    }
}

} // namespace pw
