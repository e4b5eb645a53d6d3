#pragma once

#include <QString>
#include <vector>

namespace pw
{

// One row of the analyzer's image list: the attribute values as written, not decoded.
struct ImageRow {
    QString src;
    QString alt;
    QString title;
};

// ResimleriListele: every "<img " start tag (any case, a space after "img") up to its first '>'.
// For the double quote and then the single quote: when the tag holds ` src=` with that quote and
// a closing one, a row with that src and the alt and title written with the same quote (empty
// when missing). Attribute names count only with exactly one space before them and no space
// around '='. A tag without '>' after it ends the scan: no row could come from it or later.
std::vector<ImageRow> ResimleriListele(const QString &source);

} // namespace pw
