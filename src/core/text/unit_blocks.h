#pragma once

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Tests on fixed blocks of 16 UTF-16 code units. The text loops of a crawl skip whole blocks with
// them (most of a page is ASCII without the characters they look for) and fall back to their
// unit-by-unit rules where a block holds something of interest. SSE2 (every x86-64 processor)
// does a block in a few instructions; elsewhere plain loops give the same answers.
namespace pw::blocks
{

inline constexpr qsizetype kSize = 16;

#if defined(__SSE2__)

inline __m128i Load(const char16_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// True when every unit is below 0x80.
inline bool AllAscii(const char16_t *p)
{
    const __m128i high = _mm_and_si128(_mm_or_si128(Load(p), Load(p + 8)), _mm_set1_epi16(-0x80));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}

// True when no unit equals a or b.
inline bool NoneOf(const char16_t *p, char16_t a, char16_t b)
{
    const __m128i va = _mm_set1_epi16(short(a));
    const __m128i vb = _mm_set1_epi16(short(b));
    const __m128i v0 = Load(p);
    const __m128i v1 = Load(p + 8);
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v0, va), _mm_cmpeq_epi16(v0, vb)),
                     _mm_or_si128(_mm_cmpeq_epi16(v1, va), _mm_cmpeq_epi16(v1, vb)));
    return _mm_movemask_epi8(hits) == 0;
}

// Writes the block with A-Z lower-cased, every other unit as it is.
inline void LowerAscii(const char16_t *src, char16_t *dst)
{
    // Units from 0x8000 compare as negative, so they are never taken for A-Z.
    const __m128i beforeA = _mm_set1_epi16(short(u'A' - 1));
    const __m128i afterZ = _mm_set1_epi16(short(u'Z' + 1));
    const __m128i step = _mm_set1_epi16(32);
    for (int half = 0; half < 2; ++half) {
        const __m128i v = Load(src + 8 * half);
        const __m128i upper =
            _mm_and_si128(_mm_cmpgt_epi16(v, beforeA), _mm_cmplt_epi16(v, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 8 * half),
                         _mm_add_epi16(v, _mm_and_si128(upper, step)));
    }
}

// True when every unit is below 0x100 (Latin-1).
inline bool AllLatin1(const char16_t *p)
{
    const __m128i high =
        _mm_and_si128(_mm_or_si128(Load(p), Load(p + 8)), _mm_set1_epi16(short(0xFF00)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}

// Writes the block's units as bytes; every unit must be below 0x100.
inline void PackLatin1(const char16_t *src, char *dst)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(Load(src), Load(src + 8)));
}

#else

inline bool AllAscii(const char16_t *p)
{
    char16_t any = 0;
    for (qsizetype k = 0; k < kSize; ++k)
        any |= p[k];
    return any < 0x80;
}

inline bool NoneOf(const char16_t *p, char16_t a, char16_t b)
{
    for (qsizetype k = 0; k < kSize; ++k) {
        if (p[k] == a || p[k] == b)
            return false;
    }
    return true;
}

inline void LowerAscii(const char16_t *src, char16_t *dst)
{
    for (qsizetype k = 0; k < kSize; ++k) {
        const char16_t c = src[k];
        dst[k] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
}

inline bool AllLatin1(const char16_t *p)
{
    char16_t any = 0;
    for (qsizetype k = 0; k < kSize; ++k)
        any |= p[k];
    return any < 0x100;
}

inline void PackLatin1(const char16_t *src, char *dst)
{
    for (qsizetype k = 0; k < kSize; ++k)
        dst[k] = char(src[k]);
}

#endif

} // namespace pw::blocks
