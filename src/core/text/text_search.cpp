/*
 * Lower-cases, searches, trims, prefix-tests and joins UTF-16 text, tuned for short inputs.
 * SimpleLower and FindText test whole 16-unit blocks with the block helpers and fall back to one
 * unit at a time where a block holds something of interest. LowerUnit is the per-unit case rule
 * shared by SimpleLower and StartsWithNoCase.
 */
#include "text/text_search.h"

#include "text/unit_blocks.h"

#include <cstring>

namespace pw
{

namespace
{

// The simple lower-case mapping of one BMP code unit; never changes the length.
char16_t LowerUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (QChar::isSurrogate(c))
        return c;
    const char32_t lower = QChar::toLower(char32_t(c));
    // A lower case outside the BMP would need two units, so the unit is kept as it is to keep the
    // length.
    return lower > 0xFFFF ? c : char16_t(lower);
}

} // namespace

QString SimpleLower(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + blocks::kSize <= n && blocks::AllAscii(src + i)) {
            blocks::LowerAscii(src + i, dst + i);
            // The loop's own ++i adds the last step, so i advances by exactly 16.
            i += blocks::kSize - 1;
            continue;
        }
        const char16_t c = src[i];
        if (c < 0x80) {
            dst[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, src[i + 1]));
            const bool pair = QChar::requiresSurrogates(lower);
            // When the lower case of the pair fits in one unit, the pair is kept unchanged, again
            // so the length stays the same.
            dst[i] = pair ? QChar::highSurrogate(lower) : c;
            dst[i + 1] = pair ? QChar::lowSurrogate(lower) : src[i + 1];
            ++i;
        } else {
            dst[i] = LowerUnit(c);
        }
    }
    return out;
}

qsizetype FindText(QStringView text, QStringView needle, qsizetype from)
{
    // An empty needle or a negative start is left to indexOf, which has its own rules for both.
    if (needle.isEmpty() || from < 0)
        return text.indexOf(needle, from);
    // last is the final start that leaves room for the whole needle; when the needle is longer
    // than the text it is negative, the loop never runs and the result is -1.
    const qsizetype last = text.size() - needle.size();
    const char16_t *units = text.utf16();
    const char16_t first = needle.front().unicode();
    const char16_t *rest = needle.utf16() + 1;
    const size_t restBytes = size_t(needle.size() - 1) * sizeof(char16_t);
    // Mostly short tags: a plain scan costs less than a library call per candidate, and blocks
    // without the first unit are skipped whole in longer ones.
    for (qsizetype at = from; at <= last; ++at) {
        // Passing first twice makes NoneOf look for a single unit; a block without it cannot hold
        // a match start.
        if (at + blocks::kSize <= text.size() && blocks::NoneOf(units + at, first, first)) {
            at += blocks::kSize - 1;
            continue;
        }
        if (units[at] == first && std::memcmp(units + at + 1, rest, restBytes) == 0)
            return at;
    }
    return -1;
}

QStringView TrimLow(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For "\t a \n" begin stops at 2 and end at 3, giving "a"; an all-blank text gives an empty
    // view.
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.sliced(begin, end - begin);
}

bool StartsWithNoCase(QStringView text, QLatin1StringView prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, not the prefix, so a capital letter in the prefix never
        // matches.
        if (LowerUnit(text[i].unicode()) != char16_t(prefix[i].unicode()))
            return false;
    }
    return true;
}

QString Concat(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView part : parts)
        size += part.size();
    QString out;
    out.reserve(size);
    for (QStringView part : parts)
        out.append(part);
    return out;
}

} // namespace pw
