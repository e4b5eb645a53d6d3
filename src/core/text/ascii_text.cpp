/*
 * ASCII-only case folding that keeps every offset of the input, for matching tag and attribute
 * names.
 */
#include "text/ascii_text.h"

#include "text/unit_blocks.h"

namespace pw
{

QString AsciiLower(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Whole blocks of blocks::kSize units go through blocks::LowerAscii; the loop after it takes
    // the remaining units one at a time, adding 32 to A-Z.
    for (; i + blocks::kSize <= n; i += blocks::kSize)
        blocks::LowerAscii(src + i, dst + i);
    for (; i < n; ++i) {
        const char16_t u = src[i];
        dst[i] = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    }
    return out;
}

bool MatchesAtIgnoringCase(QStringView text, qsizetype pos, QLatin1StringView lowerPattern)
{
    // Rejects a pattern that would run past the end: with a text of 5 and a pattern of 3, pos 3
    // fails since 3 > 2.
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

} // namespace pw
