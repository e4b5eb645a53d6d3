#pragma once

#include <QString>

namespace pw
{

// The visible text of the page body as an HTML engine lays it out (block elements on their own
// lines, no script or style text), without soft hyphens; empty text when the page has no body.
// The input is cut after its first "</html>", and the X-UA-Compatible meta tag is removed first.
QString ExtractTextByBrowser(const QString &html);

} // namespace pw
