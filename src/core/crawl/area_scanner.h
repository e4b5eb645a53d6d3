#pragma once

#include "crawl/found_link.h"

#include <vector>

namespace pw
{

// Finds the links of area elements ("<area" up to the next ">"). Values are cut from the
// lower-cased tag, so hrefs and anchors come out in small letters; the anchor is the title, or
// the alt text when the title is empty. Returns false when visit ended the scan early.
bool ScanAreaLinks(const PageHtml &page, const FoundLinkVisitor &visit);

// All area links of html, in document order.
std::vector<FoundLink> FindAreaLinks(const QString &html);

} // namespace pw
