#pragma once

#include "crawl/found_link.h"
#include "crawl/process_link.h"

#include <atomic>
#include <optional>

namespace pw
{

// Where the links of one scanned page go: its URL, base href, the depth for admitted links and
// the processor that resolves and records them.
struct PageLinkTarget {
    const QString &pageUrl;
    const QString &baseHref;
    qint32 depth;
    const LinkProcessor &processor;
};

// Hands every a-element link of the page to ProcessLink in scan order; stops when stop is set
// (checked before every tag) or a link meets an invalid ignore mask, whose error it returns.
std::optional<InvalidMask> CollectAnchorLinks(const PageHtml &page, const PageLinkTarget &target,
                                              const std::atomic<bool> &stop);

// Hands every area-element link of the page to ProcessLink in document order.
std::optional<InvalidMask> CollectAreaLinks(const PageHtml &page, const PageLinkTarget &target);

// The whole scan of a fetched page: base href, then a links, then area links.
std::optional<InvalidMask> CollectPageLinks(const QString &html, const QString &pageUrl,
                                            qint32 depth, const LinkProcessor &processor,
                                            const std::atomic<bool> &stop);

} // namespace pw
