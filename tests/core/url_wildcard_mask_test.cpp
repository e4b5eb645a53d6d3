/*
 * Tests WildcardMask, which matches a whole text against a mask of "*", "?" and bracket sets, with
 * ASCII letters compared in any case. It also tests UrlMaskList, which makes one mask per line of
 * a trimmed text and reports either a match or the error of an invalid mask reached before any
 * match. An invalid mask carries an error with the position where parsing stopped and a ready-made
 * message.
 */
#include "link_test_support.h"
#include "urls/wildcard_mask.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(WildcardMask, MatchesTheWholeText)
{
    struct Case {
        const char16_t *mask;
        const char16_t *text;
        bool matches;
    };
    // The match must cover the whole text, so "*.pdf" fails once a query follows. "?" needs
    // exactly one character, a doubled "*" still works, "!" negates a set and a trailing "-" in a
    // set is literal. The last row fails because no "d" follows the c's.
    const Case cases[] = {
        {u"*", u"", true},
        {u"", u"", true},
        {u"", u"a", false},
        {u"http://a.com/*", u"HTTP://A.COM/Private", true},
        {u"*.pdf", u"http://a.com/x.pdf", true},
        {u"*.pdf", u"http://a.com/x.pdf?v=1", false},
        {u"*/private/*", u"http://a.com/private/x", true},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"*?", u"", false},
        {u"a**b", u"axxb", true},
        {u"[a-c]x", u"Bx", true},
        {u"[!a-c]x", u"dx", true},
        {u"[!a-c]x", u"bx", false},
        {u"[xyz-]", u"-", true},
        {u"*[0-9]", u"page9", true},
        {u"*[0-9]", u"page", false},
        // Only a to z match in any case.
        {u"\u00e4", u"\u00c4", false},
        {u"[\u00e9]", u"\u00e9", true},
        // Characters above U+00FF are never in a set.
        {u"[\u0101]", u"\u0101", false},
        {u"[!\u0101]", u"\u0101", true},
        {u"*a*b*c*d", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbbbbbbcccccccc", false},
    };
    // ASSERT_TRUE ends a row before matching if its mask is rejected, so every mask here must
    // parse.
    for (const Case &c : cases) {
        const QString mask = QString::fromUtf16(c.mask);
        SCOPED_TRACE(mask.toStdString() + " ~ " + QString::fromUtf16(c.text).toStdString());
        const WildcardMask m(mask);
        ASSERT_TRUE(m.isValid());
        EXPECT_EQ(m.matches(QString::fromUtf16(c.text)), c.matches);
    }
}

TEST(WildcardMask, InvalidMasksReportWhereReadingStopped)
{
    // The position is the one-based index of the character that stopped parsing, or the length
    // plus one at the end of the text. "a[!]" fails at 4 on the bracket closing an empty negated
    // set, "x[abc" fails at 6, and 31 stars pass the limit that 30 stars still meet.
    const std::pair<QString, int> cases[] = {
        {"[", 2},
        {"[]", 2},
        {"a[!]", 4},
        {"[-a]", 2},
        {"[a-c-e]", 5},
        {"x[abc", 6},
        {QString(31, u'*'), 31},
    };
    for (const auto &[mask, position] : cases) {
        SCOPED_TRACE(mask.toStdString());
        const WildcardMask m(mask);
        ASSERT_FALSE(m.isValid());
        EXPECT_EQ(m.error()->position, position);
        // An invalid mask matches nothing.
        EXPECT_FALSE(m.matches(u"x"));
    }
    EXPECT_TRUE(WildcardMask(QString(30, u'*')).isValid());
    // The message quotes the mask as written, "%1" included, then the position.
    EXPECT_EQ(WildcardMask("a[b%1").error()->message(), "'a[b%1' is an invalid mask at (6)");
}

TEST(UrlMaskList, OneMaskPerLineOfTheTrimmedText)
{
    // The whole text is trimmed first, then split at CR LF, a lone CR or a lone LF, keeping empty
    // lines in between. Text of blanks only yields no lines.
    EXPECT_EQ(UrlMaskList::splitLines(" a\r\n\r\nb\rc\n "), QStringList({"a", "", "b", "c"}));
    EXPECT_TRUE(UrlMaskList::splitLines(" \r\n ").isEmpty());
    EXPECT_EQ(UrlMaskList("").size(), 0);

    // The empty middle line becomes a mask of its own.
    const UrlMaskList list("*/tag/*\n\n*.php");
    EXPECT_TRUE(list.match(u"http://a.com/tag/x").matched);
    EXPECT_TRUE(list.match(u"http://a.com/x.php").matched);
    EXPECT_FALSE(list.match(u"http://a.com/x").matched);
    EXPECT_TRUE(list.match(u"").matched) << "the empty line matches only an empty URL";
}

TEST(UrlMaskList, AnInvalidMaskFailsOnlyWhenReached)
{
    // Masks are tried in order and a bad one fails only when matching reaches it. "a.pdf" stops at
    // the first mask, while "a.html" falls through to "[x".
    const UrlMaskList list("*.pdf\n[x");
    const UrlMaskList::Result early = list.match(u"a.pdf");
    EXPECT_TRUE(early.matched);
    EXPECT_FALSE(early.error);

    const UrlMaskList::Result reached = list.match(u"a.html");
    EXPECT_FALSE(reached.matched);
    ASSERT_TRUE(reached.error);
    EXPECT_EQ(reached.error->message(), "'[x' is an invalid mask at (3)");
}
