#pragma once

#include <QLocale>
#include <QString>
#include <vector>

namespace pw
{

// One row of the analyzer's meta-tag list.
struct MetaTagRow {
    QString attribute; // the value of name, http-equiv or property
    QString value;     // the value of content
};

// DisplayMetaTagsWithProperties: every match of <meta\b[^>]*> (any case), and in it every match
// of (\w+)\s*=\s*(["'])(.*?)\2 (any case): the attribute's name, lower-cased by the locale, and
// the text between the pair of equal quotes. name, http-equiv and property set the row's key,
// content its value, later ones overwriting earlier ones; a tag without a key adds no row.
//
// Two mends over the bare expressions: a name is the whole attribute name, so "http-equiv" counts
// as itself (not as "equiv") and "data-name" is not "name"; and a quoted value may span lines, as
// a wrapped content text does.
std::vector<MetaTagRow> DisplayMetaTagsWithProperties(const QString &source, const QLocale &locale);

} // namespace pw
