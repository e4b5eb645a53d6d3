#include "html/entities.h"

#include "text/ascii_text.h"

#include <QLoggingCategory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace pw
{

// Unknown entity names are reported here; off unless enabled through QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcHtmlDecode, "pagewarden.html.decode", QtInfoMsg)

namespace
{

using EntityIndex = std::unordered_map<std::u16string_view, char32_t>;

const EntityIndex &EntityByName()
{
    // Built once, read-only afterwards; the names point into the constant table.
    static const EntityIndex index = [] {
        EntityIndex built;
        for (const HtmlEntity &e : HtmlEntityTable())
            built.emplace(std::u16string_view(e.name), e.codePoint);
        return built;
    }();
    return index;
}

bool InRange(char16_t u, char16_t lo, char16_t hi)
{
    return u >= lo && u <= hi;
}

int DigitValue(char16_t u, bool hex)
{
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Numeric references 128 to 159 name C1 control characters, which no page means: browsers read
// them as Windows-1252 bytes ("&#151;" is an em dash), and so does this decoder. The five bytes
// that Windows-1252 leaves undefined become the replacement character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

void AppendCodePoint(QString &out, char32_t cp)
{
    if (cp >= 0x80 && cp <= 0x9F)
        cp = kWindows1252High[cp - 0x80];
    if (cp > 0x10FFFF) // no such character: the replacement character stands in for it
        cp = 0xFFFD;
    if (cp < 0x10000) {
        out.append(QChar(char16_t(cp)));
    } else {
        const char32_t v = cp - 0x10000;
        out.append(QChar(char16_t(0xD800 + (v >> 10))));
        out.append(QChar(char16_t(0xDC00 + (v & 0x3FF))));
    }
}

// A numeric reference at text[amp]: "&#" decimal digits ";" or "&#x" hex digits ";". Returns
// the index after the ';' and sets cp, or -1.
qsizetype ParseNumericReference(QStringView text, qsizetype amp, char32_t &cp)
{
    const qsizetype n = text.size();
    if (n - amp < 4 || text[amp + 1] != u'#')
        return -1;
    const bool hex = text[amp + 2] == u'x';
    qsizetype i = amp + (hex ? 3 : 2);
    const qsizetype digitsStart = i;
    qint64 value = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(text[i].unicode(), hex);
        if (d < 0)
            break;
        value = value * (hex ? 16 : 10) + d;
        if (value > 0x7FFFFFFF) // does not fit a signed 32-bit integer
            return -1;
    }
    if (i == digitsStart || i >= n || text[i] != u';')
        return -1;
    cp = char32_t(value);
    return i + 1;
}

// A named reference at text[amp]: "&" name ";". Returns the index after the ';' and sets name,
// or -1 when no well-formed name stands there.
qsizetype ParseNamedReference(QStringView text, qsizetype amp, QStringView &name)
{
    const qsizetype n = text.size();
    if (n - amp < 4 || !IsNameStartChar(text[amp + 1].unicode()))
        return -1;
    qsizetype i = amp + 2;
    while (i < n && IsNameChar(text[i].unicode()))
        ++i;
    if (i >= n || text[i] != u';')
        return -1;
    name = text.sliced(amp + 1, i - amp - 1);
    return i + 1;
}

} // namespace

bool IsNameStartChar(char16_t u)
{
    return u == u':' || u == u'_' || InRange(u, u'A', u'Z') || InRange(u, u'a', u'z') ||
           InRange(u, 0xC0, 0xD6) || InRange(u, 0xD8, 0xF6) || InRange(u, 0xF8, 0x2FF) ||
           InRange(u, 0x370, 0x37D) || InRange(u, 0x37F, 0x1FFF) || InRange(u, 0x200C, 0x200D) ||
           InRange(u, 0x2070, 0x218F) || InRange(u, 0x2C00, 0x2FEF) || InRange(u, 0x3001, 0xD7FF) ||
           InRange(u, 0xF900, 0xFDCF) || InRange(u, 0xFDF0, 0xFFFD);
}

bool IsNameChar(char16_t u)
{
    return IsNameStartChar(u) || u == u'-' || u == u'.' || InRange(u, u'0', u'9') || u == 0xB7 ||
           InRange(u, 0x300, 0x36F) || InRange(u, 0x203F, 0x2040);
}

namespace
{

// The spellings that links have always had decoded besides the standard references: an upper-case
// hexadecimal marker and "&amp;" in any case.
qsizetype ParseLinkSpelling(QStringView text, qsizetype amp, char32_t &cp)
{
    struct Spelling {
        QLatin1StringView text;
        char32_t cp;
    };
    static constexpr Spelling kSpellings[] = {{QLatin1StringView("&#x2f;"), U'/'},
                                              {QLatin1StringView("&#x3f;"), U'?'},
                                              {QLatin1StringView("&#x3d;"), U'='},
                                              {QLatin1StringView("&amp;"), U'&'}};
    for (const Spelling &spelling : kSpellings) {
        if (MatchesAtIgnoringCase(text, amp, spelling.text)) {
            cp = spelling.cp;
            return amp + spelling.text.size();
        }
    }
    return -1;
}

QString Decode(QStringView text, bool linkSpellings)
{
    const qsizetype n = text.size();
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text.toString();

    QString out;
    out.reserve(n);
    qsizetype copied = 0; // text[copied..) has not been appended yet
    while (amp >= 0) {
        char32_t cp = 0;
        QStringView name;
        qsizetype next = linkSpellings ? ParseLinkSpelling(text, amp, cp) : -1;
        if (next < 0)
            next = ParseNumericReference(text, amp, cp);
        if (next < 0) {
            next = ParseNamedReference(text, amp, name);
            if (next >= 0) {
                const EntityIndex &index = EntityByName();
                const auto found = index.find(std::u16string_view(
                    reinterpret_cast<const char16_t *>(name.utf16()), size_t(name.size())));
                if (found != index.end()) {
                    cp = found->second;
                } else {
                    if (lcHtmlDecode().isDebugEnabled()) {
                        qCDebug(lcHtmlDecode).noquote()
                            << QStringLiteral("HtmlDecode: Unknown HTML entity reference: \"%1\"")
                                   .arg(text.sliced(amp, next - amp));
                    }
                    next = -1;
                }
            }
        }
        if (next < 0) { // no reference here: the '&' stays, and so does what follows it
            amp = text.indexOf(u'&', amp + 1);
            continue;
        }
        out.append(text.sliced(copied, amp - copied));
        AppendCodePoint(out, cp);
        copied = next;
        amp = text.indexOf(u'&', next);
    }
    out.append(text.sliced(copied));
    return out;
}

} // namespace

QString HtmlDecode(QStringView text)
{
    return Decode(text, false);
}

void MapC1ToWindows1252(QString &text)
{
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) {
            for (QChar &d : text) {
                if (d.unicode() >= 0x80 && d.unicode() <= 0x9F)
                    d = QChar(kWindows1252High[d.unicode() - 0x80]);
            }
            return;
        }
    }
}

QString HtmlDecodeLink(QStringView text)
{
    return Decode(text, true);
}

} // namespace pw
