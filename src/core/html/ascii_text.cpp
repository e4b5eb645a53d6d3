/*
 * ASCII-only case folding, matching and trimming: only A to Z change case, so lengths and indices
 * stay the same as in the input.
 */
#include "html/ascii_text.h"

namespace pw
{

QString AsciiLower(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *dst++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return out;
}

bool MatchesAtIgnoringCase(QStringView text, qsizetype pos, QLatin1StringView lowerPattern)
{
    // The pattern must fit from pos: with 5 units of text and a 4-letter pattern, only pos 0 or 1
    // can match; lowerPattern must already be lower case.
    if (pos < 0 || pos > text.size() - lowerPattern.size())
        return false;
    for (qsizetype i = 0; i < lowerPattern.size(); ++i) {
        char16_t u = text[pos + i].unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        if (u != char16_t(uchar(lowerPattern[i].toLatin1())))
            return false;
    }
    return true;
}

QString TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace pw
