#pragma once

#include "crawl/found_link.h"

#include <atomic>
#include <vector>

namespace pw
{

// Finds the links of a elements by substring search: first every tag opened by "<a " in document
// order, then every tag opened by "<a" and a carriage return. Hands each link to visit; checks
// stop before every tag. Returns false when stop or visit ended the scan early.
bool ScanAnchorLinks(const PageHtml &page, const std::atomic<bool> *stop,
                     const FoundLinkVisitor &visit);

// All anchor links of html, in the order ScanAnchorLinks finds them.
std::vector<FoundLink> FindAnchorLinks(const QString &html);

} // namespace pw
