#include "html/markup.h"

#include "html/ascii_text.h"
#include "html/entities.h"
#include "html/utf16.h"

#include <QRegularExpression>

namespace pw
{

QString ReplaceLineBreakTags(const QString &html)
{
    static const QRegularExpression lineBreakTag(QStringLiteral("<br\\s*/?>|</p>|</h[1-6]>"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Matched on a well-formed copy (the engine refuses lone surrogates), copied from the input.
    QString subject = html;
    ReplaceLoneSurrogates(subject);
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    QRegularExpressionMatchIterator it = lineBreakTag.globalMatch(subject);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.append(QStringView(html).sliced(pos, m.capturedStart() - pos));
        out.append(QLatin1StringView("\r\n"));
        pos = m.capturedEnd();
    }
    out.append(QStringView(html).sliced(pos));
    return out;
}

QString StripMarkupByScan(const QString &html)
{
    const QString text = ReplaceLineBreakTags(html);
    const QStringView view(text);
    const qsizetype n = view.size();
    QString out;
    out.reserve(n);
    bool inTag = false;
    bool inScript = false;
    bool inStyle = false;
    qsizetype runStart = 0; // start of the pending run of copied text
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out.append(view.sliced(runStart, end - runStart));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = view[i].unicode();
        if (u == u'<') {
            if (!inTag && !inScript && !inStyle)
                flush(i);
            inTag = true;
            if (MatchesAtIgnoringCase(view, i, QLatin1StringView("<script")))
                inScript = true;
            else if (MatchesAtIgnoringCase(view, i, QLatin1StringView("<style")))
                inStyle = true;
        } else if (u == u'>') {
            if (!inTag && !inScript && !inStyle)
                flush(i);
            inTag = false;
            if (MatchesAtIgnoringCase(view, i - 8, QLatin1StringView("</script>")))
                inScript = false;
            else if (MatchesAtIgnoringCase(view, i - 7, QLatin1StringView("</style>")))
                inStyle = false;
        } else {
            continue;
        }
        runStart = i + 1;
    }
    if (!inTag && !inScript && !inStyle)
        flush(n);
    return HtmlDecode(out);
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
