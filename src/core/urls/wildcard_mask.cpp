/*
 * Compiles a wildcard mask into tokens once (literal, any, set, star), then matches whole texts
 * with a left-to-right scan that returns only to the last star seen. Case is folded for ASCII
 * letters only: literals are lower-cased when read, text is lower-cased when matched, and sets
 * store both cases. UrlMaskList keeps one mask per option line and tests them in order.
 */
#include "urls/wildcard_mask.h"

#include "text/text_search.h"

namespace pw
{

namespace
{

char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

} // namespace

QString InvalidMask::message() const
{
    // Concatenated, not formatted: the mask may itself hold "%1".
    return u'\'' + mask + QStringLiteral("' is an invalid mask at (") + QString::number(position) +
           u')';
}

WildcardMask::WildcardMask(const QString &mask)
{
    // The tokens read before the error are dropped; matches still refuses the mask through
    // m_error.
    if (!read(mask))
        m_tokens.clear();
}

bool WildcardMask::read(const QString &mask)
{
    int stars = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const char16_t c = mask[i].unicode();
        if (c == u'*') {
            // Every star counts, including stars that merge into a run, so "***" counts as 3. The
            // position is 1-based.
            if (++stars > MaxStars) {
                m_error = InvalidMask{mask, i + 1};
                return false;
            }
            // A run of stars matches what one star matches.
            if (m_tokens.empty() || m_tokens.back().kind != Kind::Star)
                m_tokens.emplace_back(Kind::Star);
        } else if (c == u'?') {
            m_tokens.emplace_back(Kind::Any);
        } else if (c == u'[') {
            if (!readSet(mask, i))
                return false;
        } else {
            // Letters outside ASCII are not folded, so "É" matches only "É".
            m_tokens.emplace_back(Kind::Literal, FoldAscii(c));
        }
    }
    return true;
}

// Reads the set that opens at i; leaves i on its closing "]".
bool WildcardMask::readSet(const QString &mask, qsizetype &i)
{
    Token token(Kind::Set);
    qsizetype p = i + 1;
    if (p < mask.size() && mask[p] == u'!') {
        token.negate = true;
        ++p;
    }
    bool written = false;
    int rangeStart = -1; // the single character before a "-", if there is one
    // Characters at or above 256 are silently left out, and a reversed range such as "z-a" adds
    // nothing. Example: "[a-c]" sets a, b, c, A, B and C.
    auto add = [&token](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to && c < 256; ++c) {
            token.set.set(c);
            if (c >= U'a' && c <= U'z')
                token.set.set(c - 32);
            else if (c >= U'A' && c <= U'Z')
                token.set.set(c + 32);
        }
    };
    for (; p < mask.size() && mask[p] != u']'; ++p) {
        const char16_t c = mask[p].unicode();
        // A dash right before "]" is a literal, so "[a-]" holds "a" and "-".
        const bool rangeDash = c == u'-' && p + 1 < mask.size() && mask[p + 1] != u']';
        if (rangeDash) {
            // A dash with no single character before it is an error, as in "[-a]" (position 2) or
            // the second dash of "[a-c-e]", because rangeStart is reset after each range.
            if (rangeStart < 0) {
                m_error = InvalidMask{mask, p + 1};
                return false;
            }
            ++p;
            add(char32_t(rangeStart), mask[p].unicode());
            rangeStart = -1;
        } else {
            add(c, c);
            rangeStart = c;
        }
        written = true;
    }
    // A set that is never closed, or an empty set such as "[]" (position 2), is an error.
    if (p >= mask.size() || !written) {
        m_error = InvalidMask{mask, p + 1};
        return false;
    }
    m_tokens.push_back(token);
    i = p;
    return true;
}

bool WildcardMask::matchesAt(const Token &token, char16_t c) const
{
    switch (token.kind) {
    case Kind::Literal:
        return FoldAscii(c) == token.literal;
    case Kind::Any:
        return true;
    case Kind::Set:
        // Characters at or above 256 are never in the set, so a negated set matches every one of
        // them.
        return (c < 256 && token.set.test(c)) != token.negate;
    case Kind::Star:
        break;
    }
    return false;
}

bool WildcardMask::matches(QStringView text) const
{
    if (m_error)
        return false;
    // Every token but the star takes exactly one character, so the last star is the only
    // point to come back to: O(text × mask) at worst.
    const qsizetype nt = qsizetype(m_tokens.size());
    qsizetype t = 0;
    qsizetype s = 0;
    qsizetype starToken = -1;
    qsizetype starText = 0;
    while (s < text.size()) {
        if (t < nt && m_tokens[t].kind == Kind::Star) {
            starToken = t++;
            starText = s;
        } else if (t < nt && matchesAt(m_tokens[t], text[s].unicode())) {
            ++t;
            ++s;
        } else if (starToken >= 0) {
            t = starToken + 1;
            s = ++starText;
        } else {
            return false;
        }
    }
    // Trailing stars can match an empty rest of the text.
    while (t < nt && m_tokens[t].kind == Kind::Star)
        ++t;
    return t == nt;
}

QStringList UrlMaskList::splitLines(const QString &text)
{
    // Only the text as a whole is trimmed; spaces inside or around a line stay part of that line's
    // mask.
    const QStringView trimmed = TrimLow(text);
    QStringList lines;
    if (trimmed.isEmpty())
        return lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(trimmed.sliced(start, i - start).toString());
        // CR LF counts as a single line break, not as two.
        if (c == u'\r' && i + 1 < trimmed.size() && trimmed[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(trimmed.sliced(start).toString());
    return lines;
}

UrlMaskList::UrlMaskList(const QString &text)
{
    for (const QString &line : splitLines(text))
        m_masks.emplace_back(line);
}

UrlMaskList::Result UrlMaskList::match(QStringView url) const
{
    int line = 0;
    for (const WildcardMask &mask : m_masks) {
        ++line;
        // An invalid mask ends the search even when a later mask would match.
        if (mask.error())
            return {false, mask.error()};
        if (mask.matches(url))
            return {true, std::nullopt, line};
    }
    return {};
}

} // namespace pw
