#pragma once

#include <QString>
#include <QStringView>

namespace pw
{

// The readable text of a page: StripMarkupByScan, or when that gives only blanks
// StripMarkupByRegex, or when that too gives only blanks ExtractTextByBrowser. The result is
// returned as lines, CR LF after each.
QString GetReadableText(const QString &html);
// The same text before it is cut into lines: line breaks as the stripping left them.
// CleanLines gives the same for both.
QString ReadableTextAsFound(const QString &html);

// ReadableTextAsFound, and the text that the word count reads: the same text with a blank where
// a block, cell, list-item or line-break element separated two words (StripMarkupWithWordBreaks).
// wordText is null when it equals text.
struct ReadableTexts {
    QString text;
    QString wordText;
};
ReadableTexts ReadableTextsAsFound(const QString &html);

// The line without leading and trailing code units below 33 or equal to 160 (no-break space).
QString TrimWithNbsp(QStringView line);

// Trims every line (TrimWithNbsp), drops empty lines at the start and the end, keeps one empty
// line of every run of them, and joins the lines with CR LF after each.
QString CleanLines(QStringView text);

} // namespace pw
