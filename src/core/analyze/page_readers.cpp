/*
 * Reads the analyzer's title and headings from an HtmlDocument the caller has already parsed.
 * DocumentHeadings trims each element's rendered text and keeps empty headings as items.
 */
#include "analyze/page_readers.h"

#include "html/html_document.h"
#include "text/text_search.h"

namespace pw
{

QString DocumentTitle(const HtmlDocument &document)
{
    return document.title();
}

QStringList DocumentHeadings(const char *lowerTagName, const HtmlDocument &document)
{
    QStringList headings;
    for (const HtmlElement &element : document.elementsNamed(lowerTagName))
        headings.append(TrimBlanks(element.renderedText()));
    return headings;
}

} // namespace pw
