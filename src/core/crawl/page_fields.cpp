#include "crawl/page_fields.h"

#include "html/entities.h"
#include "html/hidden_ranges.h"
#include "html/html_document.h"
#include "html/markup.h"
#include "text/ascii_text.h"
#include "text/lines.h"
#include "text/text_search.h"
#include "text/unit_blocks.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <openssl/evp.h>
#include <vector>

namespace pw
{

namespace
{

// The scanners below take positions from the lower-cased copy and text from the original.
QString PageTitleIn(const QString &html, const QString &lower)
{
    const qsizetype open = lower.indexOf(QLatin1StringView("<title"));
    if (open < 0)
        return {};
    const qsizetype gt = lower.indexOf(u'>', open);
    if (gt < 0)
        return {};
    const qsizetype close = lower.indexOf(QLatin1StringView("</title>"), gt + 1);
    if (close < 0)
        return {};
    return html.sliced(gt + 1, close - gt - 1);
}

// Where "<hN" and "</hN" stand in the lower-cased page, for N from 1 to 4, found in one pass.
struct HeadingTags {
    std::array<std::vector<qsizetype>, 4> openers;
    std::array<std::vector<qsizetype>, 4> closers;

    explicit HeadingTags(QStringView lower)
    {
        const qsizetype n = lower.size();
        const char16_t *units = lower.utf16();
        for (qsizetype lt = 0; lt + 2 < n; ++lt) {
            if (lt + blocks::kSize <= n && blocks::NoneOf(units + lt, u'<', u'<')) {
                lt += blocks::kSize - 1;
                continue;
            }
            if (units[lt] != u'<')
                continue;
            // A heading written in a script, a style sheet or a comment is no heading.
            if (const qsizetype hiddenEnd = HiddenStretchEnd(lower, lt); hiddenEnd > lt) {
                lt = hiddenEnd - 1;
                continue;
            }
            const bool closing = lower[lt + 1] == u'/';
            const qsizetype h = lt + (closing ? 2 : 1);
            if (h + 1 >= n || lower[h] != u'h')
                continue;
            const char16_t digit = lower[h + 1].unicode();
            if (digit < u'1' || digit > u'4')
                continue;
            (closing ? closers : openers)[size_t(digit - u'1')].push_back(lt);
        }
    }
};

// The first position in sorted positions at or after from, or -1.
qsizetype FirstFrom(const std::vector<qsizetype> &positions, qsizetype from)
{
    const auto it = std::lower_bound(positions.begin(), positions.end(), from);
    return it == positions.end() ? -1 : *it;
}

// Texts of the h1 to h4 elements (level 0 to 3), each taken from its start tag to the next
// closing tag of its level, blank ones left out.
QStringList TagLinesAt(int level, const HeadingTags &tags, const QString &html,
                       const QString &lower)
{
    constexpr qsizetype kCloserSize = 4; // "</hN"
    QStringList lines;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = FirstFrom(tags.openers[size_t(level)], pos);
        if (open < 0)
            break;
        const qsizetype gt = lower.indexOf(u'>', open);
        if (gt < 0)
            break;
        const qsizetype close = FirstFrom(tags.closers[size_t(level)], gt + 1);
        if (close < 0)
            break;
        const QString text = TrimBlanks(QStringView(html).sliced(gt + 1, close - gt - 1));
        if (!text.isEmpty())
            lines += SplitLines(text);
        pos = close + kCloserSize;
    }
    return lines;
}

// The lower-cased page with every script, style sheet and comment blanked out, positions kept.
QString WithoutHiddenStretches(QString lower)
{
    qsizetype lt = lower.indexOf(u'<');
    while (lt >= 0) {
        const qsizetype end = HiddenStretchEnd(lower, lt);
        if (end == lt) {
            lt = lower.indexOf(u'<', lt + 1);
            continue;
        }
        std::fill(lower.begin() + lt, lower.begin() + end, u' ');
        lt = lower.indexOf(u'<', end);
    }
    return lower;
}

QStringList TagLinesIn(const QString &tagName, const QString &html, const QString &pageLower)
{
    const QString lower = WithoutHiddenStretches(pageLower);
    const QString tag = AsciiLower(tagName);
    const QString opener = u'<' + tag;
    const QString closer = QLatin1StringView("</") + tag;
    QStringList lines;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = lower.indexOf(opener, pos);
        if (open < 0)
            break;
        const qsizetype gt = lower.indexOf(u'>', open);
        if (gt < 0)
            break;
        const qsizetype close = lower.indexOf(closer, gt + 1);
        if (close < 0)
            break;
        const QString text = TrimBlanks(QStringView(html).sliced(gt + 1, close - gt - 1));
        if (!text.isEmpty())
            lines += SplitLines(text);
        pos = close + closer.size();
    }
    return lines;
}

void AppendUtf8(QByteArray &bytes, char32_t cp)
{
    if (cp < 0x800) {
        bytes.append(char(0xC0 | (cp >> 6)));
    } else if (cp < 0x10000) {
        bytes.append(char(0xE0 | (cp >> 12)));
        bytes.append(char(0x80 | ((cp >> 6) & 0x3F)));
    } else {
        bytes.append(char(0xF0 | (cp >> 18)));
        bytes.append(char(0x80 | ((cp >> 12) & 0x3F)));
        bytes.append(char(0x80 | ((cp >> 6) & 0x3F)));
    }
    bytes.append(char(0x80 | (cp & 0x3F)));
}

} // namespace

QString PageTitle(const QString &html)
{
    return PageTitleIn(html, AsciiLower(html));
}

QString TagTexts(const QString &tagName, const QString &html)
{
    return JoinLines(TagLinesIn(tagName, html, AsciiLower(html)));
}

QString MetaDescription(const QString &html)
{
    QString description;
    for (const HtmlAttributes &meta : StartTagsNamed(html, "meta")) {
        if (AsciiLower(meta.value(QLatin1StringView("name"))) == QLatin1StringView("description"))
            description = meta.value(QLatin1StringView("content"));
    }
    // The parser reads "&#151;" as the control character U+0097; a browser shows an em dash.
    MapC1ToWindows1252(description);
    return description;
}

QString SingleLine(QStringView text)
{
    QString line = text.toString();
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return TrimBlanks(line);
}

bool IsWordSeparator(char16_t u)
{
    switch (u) {
    case u' ':
    case u'\n':
    case u'\r':
    case u'.':
    case u',':
    case u';':
    case u':':
    case u'-':
    case u'+':
    case u'*':
    case u'/':
    case u'=':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u'<':
    case u'>':
    case u'|':
    case u'\\':
    case u'%':
    case u'&':
    case u'@':
    case u'~':
    case u'!':
    case u'?':
        return true;
    default:
        return false;
    }
}

qint32 CountWords(QStringView text)
{
    // The separators are all ASCII: a table answers for them.
    static const std::array<quint8, 128> separators = [] {
        std::array<quint8, 128> table{};
        for (char16_t u = 0; u < 128; ++u)
            table[u] = IsWordSeparator(u) ? 1 : 0;
        return table;
    }();
    // A word starts wherever a non-separator follows a separator or the start. Counted without
    // branches: word boundaries come at random, and mispredicted jumps cost more than the count.
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    quint32 previousSeparates = 1;
    qint32 words = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i];
        const quint32 separates = u < 128 ? separators[u] : 0;
        words += qint32(previousSeparates & (separates ^ 1));
        previousSeparates = separates;
    }
    return words;
}

QString ContentHash(QStringView text)
{
    QByteArray bytes;
    const qsizetype n = text.size();
    bytes.reserve(n);
    const char16_t *units = text.utf16();
    qsizetype i = 0;
    while (i < n) {
        // Runs of Latin-1 units, one byte each, are copied in one go, 16 units at a time where
        // a whole block is Latin-1.
        qsizetype end = i;
        while (end + blocks::kSize <= n && blocks::AllLatin1(units + end))
            end += blocks::kSize;
        while (end < n && units[end] < 256)
            ++end;
        if (end > i) {
            const qsizetype at = bytes.size();
            bytes.resize(at + (end - i));
            char *out = bytes.data() + at;
            qsizetype k = i;
            for (; k + blocks::kSize <= end; k += blocks::kSize, out += blocks::kSize)
                blocks::PackLatin1(units + k, out);
            for (; k < end; ++k)
                *out++ = char(units[k]);
            i = end;
            continue;
        }
        const char16_t u = units[i];
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(u, units[i + 1]));
            i += 2;
        } else {
            AppendUtf8(bytes, u); // a lone surrogate is encoded like any other unit
            ++i;
        }
    }
    // OpenSSL (libcurl's TLS library) uses the processor's SHA instructions where it has them:
    // several times faster than QCryptographicHash on every crawled page's text.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha1(), nullptr) !=
        1)
        return QString::fromLatin1(
                   QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
            .toUpper();
    return QString::fromLatin1(
               QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex())
        .toUpper();
}

PageFields ComputePageFields(const QString &html, bool stripHtmlMarkup)
{
    const QString lower = AsciiLower(html);
    PageFields fields;
    fields.title = SingleLine(HtmlDecode(PageTitleIn(html, lower)));
    fields.description = SingleLine(HtmlDecode(MetaDescription(html)));
    const HeadingTags headingTags(lower);
    for (int level = 0; level < 4; ++level) {
        QStringList lines = TagLinesAt(level, headingTags, html, lower);
        if (stripHtmlMarkup)
            lines = SplitLines(HtmlDecode(TrimBlanks(RemoveTags(JoinLines(lines)))));
        const QString tag = QStringLiteral("H%1").arg(level + 1);
        for (const QString &line : lines) {
            if (!TrimBlanks(line).isEmpty())
                fields.headingRows.push_back({tag, line});
        }
        fields.headings[size_t(level)] = std::move(lines);
    }
    fields.h1Tag = TrimBlanks(JoinLines(fields.headings[0]));
    return fields;
}

} // namespace pw
