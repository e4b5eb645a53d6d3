#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

class HtmlDocument;

// The readers of the page analyzer that go through the HTML document engine rather than the
// crawl's text scans. The caller parses the page once and asks all of them.

// The document's title as the engine reports it (white space collapsed, references decoded).
QString DocumentTitle(const HtmlDocument &document);

// The rendered text of every element with that tag name ("h1", "h2", "h3"), trimmed, one item
// per element in document order; an empty heading gives an empty item.
QStringList DocumentHeadings(const char *lowerTagName, const HtmlDocument &document);

} // namespace pw
