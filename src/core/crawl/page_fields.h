#pragma once

#include "model/page_record.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

namespace pw
{

// The text of the first <title> element: from the first "<title" (any case) to its '>' and from
// there to the first "</title>". Empty when any of the three is missing. Not decoded.
QString PageTitle(const QString &html);

// The trimmed text of every <tagName> element with a non-empty text, found by scanning for
// "<tagName" ... '>' ... "</tagName"; nested markup stays. Each line of those texts is
// followed by CR LF.
QString TagTexts(const QString &tagName, const QString &html);

// The content attribute of the last meta element whose name attribute is "description" in any
// case; empty when there is none.
QString MetaDescription(const QString &html);

// Every CR and LF becomes a space, then code units at or below the space are trimmed.
QString SingleLine(QStringView text);

// The 28 word separators: space, LF, CR and . , ; : - + * / = ( ) [ ] { } < > | \ % & @ ~ ! ?
bool IsWordSeparator(char16_t u);

// The number of maximal runs of characters that are not word separators.
qint32 CountWords(QStringView text);

// SHA-1 over the text as bytes, 40 upper-case hex digits. A code unit below 256 is that byte;
// any other character is the UTF-8 encoding of its code point, so texts in other scripts that
// differ get different hashes while the hash of Latin-1 text stays that of its bytes.
QString ContentHash(QStringView text);

// Computes the page's fields. With stripHtmlMarkup the heading lines of each level are joined,
// stripped of tags, trimmed and decoded before they are split again; title and description are
// never stripped of markup.
PageFields ComputePageFields(const QString &html, bool stripHtmlMarkup);

} // namespace pw
