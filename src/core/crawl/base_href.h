#pragma once

#include "crawl/found_link.h"

namespace pw
{

// The quoted href of the page's first "<base " element as written, or empty.
QString BaseHref(const PageHtml &page);
QString BaseHref(const QString &html);

} // namespace pw
