#include "crawl/found_link.h"

#include "crawl/link_text.h"

namespace pw
{

PageHtml::PageHtml(QStringView page) : html(page), lower(SimpleLower(page)) {}

} // namespace pw
