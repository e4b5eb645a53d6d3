#pragma once

#include <QString>
#include <QStringView>

namespace pw
{

// Replaces every "<br>", "<br/>", "<br />", "</p>" and "</h1>".."</h6>" (any case) by CR LF.
// Opening tags and a br tag with attributes are left alone.
QString ReplaceLineBreakTags(const QString &html);

// The text outside tags, script blocks and style blocks, found by one left-to-right scan, then
// decoded. Any '<' opens a tag, a lone one in running text too.
QString StripMarkupByScan(const QString &html);

// StripMarkupByScan, and the same text with a blank wherever the start or end of a block, a table
// cell, a list item or a line break stood between two characters that are not white space
// ("ABORT</td><td>non-reserved"): what a browser shows as two words. wordText is null when no
// such blank was needed.
struct StrippedText {
    QString text;
    QString wordText;
};
StrippedText StripMarkupWithWordBreaks(const QString &html);

// Drops every '<' and what follows it up to and including the next '>'; a '<' without a later
// '>' drops the rest of the text. Nothing is decoded.
QString RemoveTags(QStringView text);

} // namespace pw
