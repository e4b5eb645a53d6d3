#pragma once

#include <QString>
#include <QStringView>
#include <span>

namespace pw
{

struct HtmlEntity {
    const char16_t *name;
    char32_t codePoint;
};

// The 252 character entity references of HTML 4.01 (HTMLlat1, HTMLsymbol, HTMLspecial, with the
// HTML 4.01 code points) plus "apos". Names are case-sensitive.
std::span<const HtmlEntity> HtmlEntityTable();

// NameStartChar and NameChar of XML 1.0 (Fifth Edition), for single UTF-16 code units: the
// supplementary range is never accepted.
bool IsNameStartChar(char16_t u);
bool IsNameChar(char16_t u);

// Decodes numeric (&#65; &#x41;) and named (&amp;) character references in one pass; anything
// that is not a complete reference is copied unchanged. Decoded text is never decoded again.
// Numeric references 128 to 159 decode as the Windows-1252 characters of those bytes.
QString HtmlDecode(QStringView text);

// Replaces C1 control characters (U+0080 to U+009F) by the Windows-1252 characters of those
// bytes, as HtmlDecode reads numeric references 128 to 159: for text that another decoder (the
// HTML parser's attribute values) has decoded already.
void MapC1ToWindows1252(QString &text);

// HtmlDecode for an href, before the link rules run; "&#X2F;", "&#X3F;", "&#X3D;" and "&amp;"
// are decoded in any case as well.
QString HtmlDecodeLink(QStringView text);

} // namespace pw
