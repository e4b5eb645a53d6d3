#include "html/markup_regex.h"

#include "html/entities.h"
#include "html/markup.h"
#include "text/utf16.h"

#include <QRegularExpression>
#include <limits>
#include <tuple>

namespace pw
{

namespace
{

// Case-insensitive comparison as the regular expression engine does it for these ASCII
// patterns: A-Z fold to a-z, and U+017F (long s) is a case variant of 's'.
bool MatchesAt(QStringView text, qsizetype pos, QLatin1StringView lowerPattern)
{
    if (pos < 0 || pos > text.size() - lowerPattern.size())
        return false;
    for (qsizetype i = 0; i < lowerPattern.size(); ++i) {
        char16_t u = text[pos + i].unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        else if (u == 0x017F)
            u = u's';
        if (u != char16_t(uchar(lowerPattern[i].toLatin1())))
            return false;
    }
    return true;
}

// Finds the next occurrence of a pattern that starts with '<', '>' or '-' at or after a
// position. The callers ask with positions that only grow, so the last answer is reused while it
// is still valid and every code unit is looked at a bounded number of times over the whole text.
class ForwardFinder
{
  public:
    ForwardFinder(QStringView text, QLatin1StringView lowerPattern)
        : m_text(text), m_pattern(lowerPattern)
    {
    }

    qsizetype size() const { return m_pattern.size(); }

    qsizetype from(qsizetype pos)
    {
        if (pos >= m_searchedFrom && (m_found < 0 || pos <= m_found))
            return m_found;
        m_searchedFrom = pos;
        m_found = m_text.indexOf(m_pattern[0], pos);
        while (m_found >= 0 && !MatchesAt(m_text, m_found, m_pattern))
            m_found = m_text.indexOf(m_pattern[0], m_found + 1);
        return m_found;
    }

  private:
    QStringView m_text;
    QLatin1StringView m_pattern;
    qsizetype m_searchedFrom = std::numeric_limits<qsizetype>::max();
    qsizetype m_found = -1;
};

// One block alternative, "<style.*?>.*?<\/style>" or the script one. From an opener at pos the
// engine takes the first '>' at or after the opener's end, then the first closer after that
// '>'. A later '>' never helps, since the closer would have to come later still.
class BlockAlternative
{
  public:
    BlockAlternative(QStringView text, QLatin1StringView opener, QLatin1StringView closer)
        : m_opener(opener), m_closers(text, closer)
    {
    }

    bool opensAt(QStringView text, qsizetype pos) const { return MatchesAt(text, pos, m_opener); }

    // Where the match from an opener at pos ends, or -1 when there is none.
    qsizetype matchEnd(qsizetype pos, ForwardFinder &gt)
    {
        const qsizetype q = gt.from(pos + m_opener.size());
        if (q < 0)
            return -1;
        const qsizetype r = m_closers.from(q + 1);
        return r < 0 ? -1 : r + m_closers.size();
    }

  private:
    QLatin1StringView m_opener;
    ForwardFinder m_closers;
};

BlockAlternative StyleBlock(QStringView text)
{
    return {text, QLatin1StringView("<style"), QLatin1StringView("</style>")};
}

BlockAlternative ScriptBlock(QStringView text)
{
    return {text, QLatin1StringView("<script"), QLatin1StringView("</script>")};
}

const QLatin1StringView kCommentOpener("<!-");
const QLatin1StringView kCommentCloser("-->");

// Prepares the subject for the regular expression so that it runs in linear time with the same
// matches. The engine backtracks through the rest of the text for every opener of a style
// block, script block or comment that has no closer after it, which takes quadratic time on
// such input (twenty thousand unclosed "<!--" take over ten seconds). Where that alternative
// cannot match, the character after the '<' becomes 'x': the engine then goes straight to the
// any-tag alternative, which removes exactly what it would have removed, that character
// included. Text after the last '>' is never inside a match and is left out of the subject.
// The kept text is taken from the original, so none of these changes reaches the result.
QString PrepareSubject(QStringView text, qsizetype lastGt)
{
    QString subject = text.sliced(0, lastGt + 1).toString();
    const QStringView view(subject);
    ForwardFinder gt(view, QLatin1StringView(">"));
    BlockAlternative style = StyleBlock(view);
    BlockAlternative script = ScriptBlock(view);
    const qsizetype lastCommentClose = view.lastIndexOf(kCommentCloser);
    for (qsizetype p = view.indexOf(u'<'); p >= 0; p = view.indexOf(u'<', p + 1)) {
        bool doomed = false;
        if (style.opensAt(view, p))
            doomed = style.matchEnd(p, gt) < 0;
        else if (script.opensAt(view, p))
            doomed = script.matchEnd(p, gt) < 0;
        else if (MatchesAt(view, p, kCommentOpener))
            doomed = lastCommentClose < p + 3;
        if (doomed)
            subject[p + 1] = u'x';
    }
    // The engine works on well-formed UTF-16 only; a lone surrogate is never part of a pattern
    // literal, and '.' and "[^>]" match whatever stands in its place.
    ReplaceLoneSurrogates(subject);
    return subject;
}

// The leftmost match at or after pos in a prepared subject, worked out directly: [start, end),
// or start -1. Used only where the engine gives up, on a single style or script block longer
// than its match limit (about ten million characters).
std::pair<qsizetype, qsizetype> LeftmostMatch(QStringView subject, qsizetype pos)
{
    ForwardFinder gt(subject, QLatin1StringView(">"));
    BlockAlternative style = StyleBlock(subject);
    BlockAlternative script = ScriptBlock(subject);
    for (qsizetype p = subject.indexOf(u'<', pos); p >= 0; p = subject.indexOf(u'<', p + 1)) {
        qsizetype end = -1;
        if (style.opensAt(subject, p))
            end = style.matchEnd(p, gt);
        if (end < 0 && MatchesAt(subject, p, kCommentOpener)) {
            const qsizetype close = subject.lastIndexOf(kCommentCloser);
            end = close >= p + 3 ? close + 3 : -1;
        }
        if (end < 0 && script.opensAt(subject, p))
            end = script.matchEnd(p, gt);
        if (end < 0 && p + 1 < subject.size() && subject[p + 1] != u'>') {
            const qsizetype q = subject.indexOf(u'>', p + 1);
            end = q < 0 ? -1 : q + 1;
        }
        if (end >= 0)
            return {p, end};
    }
    return {-1, -1};
}

} // namespace

QLatin1StringView MarkupRemovalPattern()
{
    return QLatin1StringView(
        "<style.*?>.*?<\\/style>|<!--*.*-->|<script.*?>.*?<\\/script>|<[^>]+>");
}

QString StripMarkupByRegex(const QString &html)
{
    static const QRegularExpression markup(QString(MarkupRemovalPattern()),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString text = ReplaceLineBreakTags(html);
    const qsizetype lastGt = text.lastIndexOf(u'>');
    if (lastGt < 0)
        return HtmlDecode(text);

    const QString subject = PrepareSubject(text, lastGt);
    const QStringView original(text); // kept text comes from here, not from the prepared subject
    QString kept;
    kept.reserve(text.size());
    qsizetype pos = 0;
    while (pos < subject.size()) {
        // The subject is well-formed, so the engine need not check it again for every match.
        const QRegularExpressionMatch m =
            markup.match(subject, pos, QRegularExpression::NormalMatch,
                         QRegularExpression::DontCheckSubjectStringMatchOption);
        qsizetype start = m.capturedStart();
        qsizetype end = m.capturedEnd();
        if (!m.isValid()) // the engine hit its match limit
            std::tie(start, end) = LeftmostMatch(subject, pos);
        else if (!m.hasMatch())
            break;
        if (start < 0)
            break;
        kept.append(original.sliced(pos, start - pos));
        pos = end;
    }
    kept.append(original.sliced(pos));
    return HtmlDecode(kept);
}

} // namespace pw
