#pragma once

#include <QStringView>

namespace pw
{

// The stretches of a page whose text a browser never reads as markup or shows: the contents of
// script and style elements, and comments. Links, anchor texts and headings are never taken
// from them: a string built in a script ("<a href=" + url + ">") is not a link.
//
// When a '<' at lt opens such a stretch ("<script", "<style" ending their tag name, or "<!--"),
// returns one past its end: past "</script" or "</style" (their tag name ended), or past "-->";
// the end of html when that end is missing. Returns lt when no stretch opens there. A-Z may be in
// either case.
qsizetype HiddenStretchEnd(QStringView html, qsizetype lt);

} // namespace pw
