#include "html/hidden_ranges.h"

#include "text/ascii_text.h"

namespace pw
{

namespace
{

// A tag name ends where a browser's tokenizer ends it: white space, '/', '>' or the end.
bool EndsTagName(QStringView text, qsizetype pos)
{
    if (pos >= text.size())
        return true;
    const char16_t u = text[pos].unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f' || u == u'/' ||
           u == u'>';
}

// The first "</name" (any case) at or after from that ends its tag name, or -1.
qsizetype FindEndTag(QStringView text, qsizetype from, QLatin1StringView closer)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        at = text.indexOf(u'<', at);
        if (at < 0)
            return -1;
        if (MatchesAtIgnoringCase(text, at, closer) && EndsTagName(text, at + closer.size()))
            return at;
    }
    return -1;
}

} // namespace

qsizetype HiddenStretchEnd(QStringView text, qsizetype lt)
{
    const qsizetype n = text.size();
    if (lt + 1 >= n)
        return lt;
    if (text[lt + 1] == u'!') {
        if (!MatchesAtIgnoringCase(text, lt, QLatin1StringView("<!--")))
            return lt;
        // "<!-->" and "<!--->" close at once, as browsers read them.
        const qsizetype close = text.indexOf(QLatin1StringView("-->"), lt + 2);
        return close < 0 ? n : close + 3;
    }
    if (char16_t(text[lt + 1].unicode() | 0x20) != u's')
        return lt;
    struct RawText {
        QLatin1StringView opener;
        QLatin1StringView closer;
    };
    for (const RawText raw : {RawText{QLatin1StringView("<script"), QLatin1StringView("</script")},
                              RawText{QLatin1StringView("<style"), QLatin1StringView("</style")}}) {
        const qsizetype nameEnd = lt + raw.opener.size();
        if (MatchesAtIgnoringCase(text, lt, raw.opener) && EndsTagName(text, nameEnd)) {
            const qsizetype close = FindEndTag(text, nameEnd, raw.closer);
            return close < 0 ? n : close + raw.closer.size();
        }
    }
    return lt;
}

} // namespace pw
