/*
 * Builds each page's link processing: the base href is read once, then every anchor link and every
 * area link goes to the processor with the page URL, base and depth. The first error the processor
 * returns stops the scan and is returned. After an anchor error, area links are not collected.
 */
#include "crawl/collect_links.h"

#include "crawl/anchor_scanner.h"
#include "crawl/area_scanner.h"
#include "crawl/base_href.h"

namespace pw
{

namespace
{

// A visitor that processes each link and keeps the first error, which ends the scan.
FoundLinkVisitor Processing(const PageLinkTarget &target, std::optional<InvalidMask> &error)
{
    // Captures target and error by reference; both outlive the scan, which ends before the calling
    // function returns.
    return [&target, &error](const FoundLink &link) {
        error = target.processor.ProcessLink(link.href, target.pageUrl, link.followType,
                                             link.anchorText, target.baseHref, target.depth);
        return !error;
    };
}

} // namespace

std::optional<InvalidMask> CollectAnchorLinks(const PageHtml &page, const PageLinkTarget &target,
                                              const std::atomic<bool> &stop)
{
    std::optional<InvalidMask> error;
    // Only the anchor scan can be stopped through stop; the area scan gets no stop flag.
    ScanAnchorLinks(page, &stop, Processing(target, error));
    return error;
}

std::optional<InvalidMask> CollectAreaLinks(const PageHtml &page, const PageLinkTarget &target)
{
    std::optional<InvalidMask> error;
    ScanAreaLinks(page, Processing(target, error));
    return error;
}

std::optional<InvalidMask> CollectPageLinks(const QString &html, const QString &pageUrl,
                                            qint32 depth, const LinkProcessor &processor,
                                            const std::atomic<bool> &stop)
{
    const PageHtml page(html);
    const QString base = BaseHref(page);
    const PageLinkTarget target{pageUrl, base, depth, processor};
    if (std::optional<InvalidMask> error = CollectAnchorLinks(page, target, stop))
        return error;
    return CollectAreaLinks(page, target);
}

} // namespace pw
