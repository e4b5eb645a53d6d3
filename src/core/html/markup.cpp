#include "html/markup.h"

#include "html/entities.h"
#include "text/ascii_text.h"
#include "text/unit_blocks.h"
#include "text/utf16.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace pw
{

namespace
{

bool IsPatternSpace(char16_t u)
{
    return u == u' ' || (u >= u'\t' && u <= u'\r'); // \s without Unicode properties
}

// The length of the line-break tag at pos, 0 when none starts there: "<br" with optional white
// space and '/' before its '>', "</p>" or "</h1>" to "</h6>", in any ASCII case.
qsizetype LineBreakTagAt(QStringView text, qsizetype pos)
{
    const qsizetype n = text.size();
    // The unit after '<' rules out most tags before any pattern is compared.
    const char16_t second = pos + 1 < n ? char16_t(text[pos + 1].unicode() | 0x20) : 0;
    if (second != u'b' && second != u'/')
        return 0;
    if (MatchesAtIgnoringCase(text, pos, QLatin1StringView("<br"))) {
        qsizetype i = pos + 3;
        while (i < n && IsPatternSpace(text[i].unicode()))
            ++i;
        if (i < n && text[i] == u'/')
            ++i;
        return i < n && text[i] == u'>' ? i + 1 - pos : 0;
    }
    if (MatchesAtIgnoringCase(text, pos, QLatin1StringView("</p>")))
        return 4;
    if (MatchesAtIgnoringCase(text, pos, QLatin1StringView("</h")) && pos + 4 < n &&
        text[pos + 3] >= u'1' && text[pos + 3] <= u'6' && text[pos + 4] == u'>')
        return 5;
    return 0;
}

// Elements whose start and end a browser shows as a break between words: blocks, table cells,
// list items and line breaks. Inline elements ("<b>wo</b>rd") join the text on either side.
// Sorted, for the binary search.
constexpr std::array<std::string_view, 52> kBreakingElements = {
    "address",    "article", "aside",   "blockquote", "body",   "br",       "caption", "center",
    "dd",         "details", "dialog",  "dir",        "div",    "dl",       "dt",      "fieldset",
    "figcaption", "figure",  "footer",  "form",       "h1",     "h2",       "h3",      "h4",
    "h5",         "h6",      "head",    "header",     "hgroup", "hr",       "html",    "legend",
    "li",         "main",    "menu",    "nav",        "ol",     "optgroup", "option",  "p",
    "pre",        "section", "summary", "table",      "tbody",  "td",       "tfoot",   "th",
    "thead",      "title",   "tr",      "ul"};
static_assert(std::is_sorted(kBreakingElements.begin(), kBreakingElements.end()));

bool IsBreakingName(std::string_view name)
{
    return std::binary_search(kBreakingElements.begin(), kBreakingElements.end(), name);
}

// True when the tag at lt (its '<') starts or ends one of the breaking elements.
bool IsBreakingTagAt(QStringView text, qsizetype lt)
{
    const qsizetype n = text.size();
    qsizetype i = lt + 1;
    if (i < n && text[i] == u'/')
        ++i;
    char name[12];
    size_t length = 0;
    for (; i < n && length < sizeof name; ++i) {
        const char16_t u = text[i].unicode();
        const char16_t lower = (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
        if (!((lower >= u'a' && lower <= u'z') || (lower >= u'0' && lower <= u'9')))
            break;
        name[length++] = char(lower);
    }
    if (length == 0 || length == sizeof name)
        return false;
    if (i < n) {
        const char16_t u = text[i].unicode();
        if (u != u'>' && u != u'/' && u != u' ' && u != u'\t' && u != u'\n' && u != u'\r' &&
            u != u'\f')
            return false;
    }
    return IsBreakingName(std::string_view(name, length));
}

bool IsHtmlSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f';
}

// The text of StripMarkupByScan before decoding, and where a breaking element stood between two
// characters that are not white space (positions in that text, ascending).
struct ScannedText {
    QString text;
    std::vector<qsizetype> wordBreaks;
};

ScannedText ScanOutsideMarkup(const QString &html);

} // namespace

QString ReplaceLineBreakTags(const QString &html)
{
    // A scan rather than a regular expression: this runs on every crawled page.
    const QStringView view(html);
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    const char16_t *units = view.utf16();
    const qsizetype n = view.size();
    for (qsizetype lt = 0; lt < n; ++lt) {
        if (lt + blocks::kSize <= n && blocks::NoneOf(units + lt, u'<', u'<')) {
            lt += blocks::kSize - 1;
            continue;
        }
        if (units[lt] != u'<')
            continue;
        const qsizetype length = LineBreakTagAt(view, lt);
        if (length == 0)
            continue;
        out.append(view.sliced(pos, lt - pos));
        out.append(QLatin1StringView("\r\n"));
        pos = lt + length;
        lt = pos - 1;
    }
    out.append(view.sliced(pos));
    return out;
}

namespace
{

ScannedText ScanOutsideMarkup(const QString &html)
{
    // Line-break tags become line breaks and the markup goes in one pass over the page: a
    // line-break tag is read where its '<' stands, as ReplaceLineBreakTags would have replaced
    // it beforehand (the tag names compared below hold no line-break tag, so they read the same
    // either way).
    const QStringView view(html);
    const qsizetype n = view.size();
    ScannedText scanned;
    QString &out = scanned.text;
    out.reserve(n);
    bool inTag = false;
    bool inScript = false;
    bool inStyle = false;
    bool breakPending = false; // a breaking element stood since the last copied text
    qsizetype runStart = 0;    // start of the pending run of copied text
    auto flush = [&](qsizetype end) {
        if (end <= runStart)
            return;
        if (breakPending && !out.isEmpty() && !IsHtmlSpace(out.back()) &&
            !IsHtmlSpace(view[runStart]))
            scanned.wordBreaks.push_back(out.size());
        breakPending = false;
        out.append(view.sliced(runStart, end - runStart));
    };
    const char16_t *units = view.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + blocks::kSize <= n && blocks::NoneOf(units + i, u'<', u'>')) {
            i += blocks::kSize - 1;
            continue;
        }
        const char16_t u = units[i];
        const bool outside = !inTag && !inScript && !inStyle;
        if (u == u'<') {
            if (const qsizetype lineBreak = LineBreakTagAt(view, i)) {
                // Text like any other: kept outside markup, and the run goes on after it.
                if (outside) {
                    flush(i);
                    out.append(QLatin1StringView("\r\n"));
                    breakPending = false;
                    runStart = i + lineBreak;
                }
                i += lineBreak - 1;
                continue;
            }
            if (outside)
                flush(i);
            if (!inScript && !inStyle && IsBreakingTagAt(view, i))
                breakPending = true;
            inTag = true;
            // Both names start with 's' and end with 't' or 'e': a look at one unit rules out
            // most tags before the patterns are compared.
            const char16_t next = i + 1 < n ? char16_t(units[i + 1] | 0x20) : 0;
            if (next == u's') {
                if (MatchesAtIgnoringCase(view, i, QLatin1StringView("<script")))
                    inScript = true;
                else if (MatchesAtIgnoringCase(view, i, QLatin1StringView("<style")))
                    inStyle = true;
            }
        } else if (u == u'>') {
            if (outside)
                flush(i);
            inTag = false;
            const char16_t before = i > 0 ? char16_t(units[i - 1] | 0x20) : 0;
            if (before == u't' || before == u'e') {
                if (MatchesAtIgnoringCase(view, i - 8, QLatin1StringView("</script>")))
                    inScript = false;
                else if (MatchesAtIgnoringCase(view, i - 7, QLatin1StringView("</style>")))
                    inStyle = false;
            }
        } else {
            continue;
        }
        runStart = i + 1;
    }
    if (!inTag && !inScript && !inStyle)
        flush(n);
    return scanned;
}

} // namespace

QString StripMarkupByScan(const QString &html)
{
    return HtmlDecode(ScanOutsideMarkup(html).text);
}

StrippedText StripMarkupWithWordBreaks(const QString &html)
{
    const ScannedText scanned = ScanOutsideMarkup(html);
    StrippedText stripped;
    stripped.text = HtmlDecode(scanned.text);
    if (scanned.wordBreaks.empty())
        return stripped;
    QString spaced;
    spaced.reserve(scanned.text.size() + qsizetype(scanned.wordBreaks.size()));
    qsizetype copied = 0;
    for (const qsizetype at : scanned.wordBreaks) {
        spaced.append(QStringView(scanned.text).sliced(copied, at - copied));
        spaced.append(u' ');
        copied = at;
    }
    spaced.append(QStringView(scanned.text).sliced(copied));
    stripped.wordText = HtmlDecode(spaced);
    return stripped;
}

QString RemoveTags(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'<', pos);
        if (open < 0) {
            out.append(text.sliced(pos));
            break;
        }
        out.append(text.sliced(pos, open - pos));
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        pos = close + 1;
    }
    return out;
}

} // namespace pw
