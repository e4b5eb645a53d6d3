/*
 * Tests of HtmlDecode and HtmlDecodeLink, which replace character references in text and in links,
 * and of the entity table and the XML name-character predicates. A parameterized suite fixes, case
 * by case, which references decode and which stay as written. A table test checks the size,
 * uniqueness and decoding of each named entity. A captured Qt message handler shows that an
 * unknown name is reported only while the debug logging category is on.
 */
#include "html/entities.h"

#include <QLoggingCategory>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Shows QString values readably in failure messages, line breaks escaped.
void PrintTo(const QString &text, std::ostream *os)
{
    // The copy leaves the caller's string unchanged; each \r and \n is shown as a two-character
    // escape.
    QString shown = text;
    shown.replace(u'\r', QLatin1StringView("\\r")).replace(u'\n', QLatin1StringView("\\n"));
    *os << '"' << shown.toStdString() << '"';
}

using namespace pw;

namespace
{

// Both strings are UTF-16 literals, so characters beyond the BMP are written as their two
// surrogate units.
struct DecodeCase {
    const char16_t *input;
    const char16_t *expected;
};

class HtmlDecodeCases : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(HtmlDecodeCases, Decodes)
{
    const DecodeCase &c = GetParam();
    EXPECT_EQ(HtmlDecode(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected))
        << "input: " << QString::fromUtf16(c.input).toStdString();
}

// Decimal and lower-case-x hex references with a semicolon decode, and leading zeros are fine. An
// upper-case X, no digits, no semicolon or a non-digit leave the text as it is. A value over
// 2147483647 stays as written, while 2147483647 itself, beyond Unicode, becomes U+FFFD. Named
// references are case-sensitive and need the semicolon. Each reference decodes only once, so
// "&amp;lt;" gives "&lt;".
INSTANTIATE_TEST_SUITE_P(
    References, HtmlDecodeCases,
    testing::Values(
        // numeric
        DecodeCase{u"&#65;&#x42;", u"AB"}, DecodeCase{u"&#x4a;&#x4A;", u"JJ"},
        DecodeCase{u"&#0065;", u"A"}, DecodeCase{u"&#128512;", u"\xD83D\xDE00"},
        DecodeCase{u"&#x10FFFF;", u"\xDBFF\xDFFF"}, DecodeCase{u"&#X41;", u"&#X41;"},
        DecodeCase{u"&#;", u"&#;"}, DecodeCase{u"&#x;", u"&#x;"}, DecodeCase{u"&#65", u"&#65"},
        DecodeCase{u"&#6a;", u"&#6a;"}, DecodeCase{u"&#2147483647;x", u"\xFFFDx"},
        DecodeCase{u"&#2147483648;", u"&#2147483648;"},
        DecodeCase{u"&#x80000000;", u"&#x80000000;"},
        DecodeCase{u"&#99999999999999999999;", u"&#99999999999999999999;"},
        // 128 to 159 as the Windows-1252 characters of those bytes, as browsers read them
        DecodeCase{u"&#151;&#x93;&#150;&#128;", u"\u2014\u201C\u2013\u20AC"},
        DecodeCase{u"&#129;&#x9d;&#159;&#127;&#160;", u"\uFFFD\uFFFD\u0178\u007F\u00A0"},
        // named
        DecodeCase{u"&lt;b&gt; &amp; &quot;", u"<b> & \""}, DecodeCase{u"&apos;", u"'"},
        DecodeCase{u"&Scaron;&scaron;", u"\u0160\u0161"},
        DecodeCase{u"&lang;&rang;", u"\u2329\u232A"},
        DecodeCase{u"&nbsp;&euro;&hearts;", u"\u00A0\u20AC\u2665"}, DecodeCase{u"&Amp;", u"&Amp;"},
        DecodeCase{u"&lt", u"&lt"}, DecodeCase{u"&lt x;", u"&lt x;"},
        DecodeCase{u"&unknownname;", u"&unknownname;"}, DecodeCase{u"&1lt;", u"&1lt;"},
        // where references start, end and repeat
        DecodeCase{u"a &lt;", u"a <"}, DecodeCase{u"&#9;", u"\t"}, DecodeCase{u"&lt;", u"<"},
        DecodeCase{u"&&lt;", u"&<"}, DecodeCase{u"&x&gt;", u"&x>"},
        DecodeCase{u"&amp;lt;", u"&lt;"}, DecodeCase{u"&amp;amp;", u"&amp;"},
        DecodeCase{u"x&", u"x&"}, DecodeCase{u"&", u"&"}, DecodeCase{u"", u""},
        DecodeCase{u"no references", u"no references"},
        // name characters beyond ASCII: a well-formed but unknown name stays
        DecodeCase{u"&\u00E9t\u00E9;&lt;", u"&\u00E9t\u00E9;<"},
        DecodeCase{u"&a\xD83D\xDE00;", u"&a\xD83D\xDE00;"}));

TEST(HtmlEntityTable, HoldsTheHtml401SetAndApos)
{
    const auto table = HtmlEntityTable();
    ASSERT_EQ(table.size(), 253u);
    QSet<QString> names;
    for (const HtmlEntity &e : table) {
        ASSERT_NE(e.name, nullptr);
        names.insert(QString::fromUtf16(e.name));
        // No entry may map to code point 0.
        EXPECT_GT(e.codePoint, 0u);
    }
    EXPECT_EQ(names.size(), 253) << "names are unique";

    // Latin-1 is the whole run U+00A0..U+00FF; every named character decodes to its code point.
    int latin1 = 0;
    for (const HtmlEntity &e : table) {
        // The bool adds 1 for each entry in A0..FF; the whole run is 0xFF - 0xA0 + 1 = 96 entries.
        latin1 += e.codePoint >= 0xA0 && e.codePoint <= 0xFF;
        const QString ref = u'&' + QString::fromUtf16(e.name) + u';';
        // fromUcs4 with a length of 1 turns the entry's single code point into UTF-16, so the
        // decoded reference must be exactly that character.
        EXPECT_EQ(HtmlDecode(ref), QString::fromUcs4(&e.codePoint, 1)) << ref.toStdString();
    }
    EXPECT_EQ(latin1, 96);
}

TEST(HtmlDecodeNameChars, FollowXmlProductionsForSingleUnits)
{
    EXPECT_TRUE(IsNameStartChar(u':'));
    EXPECT_TRUE(IsNameStartChar(u'_'));
    EXPECT_FALSE(IsNameStartChar(u'-'));
    EXPECT_FALSE(IsNameStartChar(u'7'));
    EXPECT_FALSE(IsNameStartChar(0xD7)); // multiplication sign
    // A lone high surrogate is refused, because these checks see a single UTF-16 unit.
    EXPECT_FALSE(IsNameStartChar(0xD83D));
    // NameChar takes ranges that NameStartChar lacks, such as B7, 0300..036F and 203F..2040; 2041
    // is just past the last of these.
    EXPECT_TRUE(IsNameChar(0xB7));
    EXPECT_TRUE(IsNameChar(0x0301));
    EXPECT_TRUE(IsNameChar(0x2040));
    EXPECT_FALSE(IsNameChar(0x2041));
    EXPECT_FALSE(IsNameChar(u';'));
}

// Global because a Qt message handler is a plain function with no context argument.
QStringList g_messages;

void CaptureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

TEST(HtmlDecodeDiagnostics, UnknownNameWritesOneDebugLineWhenEnabled)
{
    g_messages.clear();
    // The previous handler is put back afterwards, so later tests log as before.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    HtmlDecode(QStringLiteral("&unknownname; &lt;"));
    EXPECT_TRUE(g_messages.isEmpty()) << "silent by default";

    // The debug category is on only for the next call; an empty rule string then clears the rules
    // again.
    QLoggingCategory::setFilterRules(QStringLiteral("pagewarden.html.decode.debug=true"));
    HtmlDecode(QStringLiteral("a &unknownname; &lt; &#X41;"));
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    // Exactly one line is expected, for the unknown name: "&lt;" decodes and the upper-case
    // "&#X41;" stays as it is, neither with a message.
    EXPECT_EQ(g_messages, QStringList{QStringLiteral(
                              "HtmlDecode: Unknown HTML entity reference: \"&unknownname;\"")});
}

} // namespace

TEST(HtmlDecodeLink, DecodesEveryReferenceAndTheSpellingsLinksHaveAlwaysHad)
{
    EXPECT_EQ(HtmlDecodeLink(u"issue?&#64;action=redirect&amp;bpo=1"),
              "issue?@action=redirect&bpo=1");
    // In links, the upper-case X numeric form and named references in other letter cases ("&AMP;",
    // "&Amp;") also decode, which HtmlDecode leaves as written.
    EXPECT_EQ(HtmlDecodeLink(u"&#X2F;a&#X3F;b&#X3D;1&AMP;c&Amp;d"), "/a?b=1&c&d");
    // A reference made by decoding is not decoded again.
    EXPECT_EQ(HtmlDecodeLink(u"&amp;#64;"), "&#64;") << "decoded once";
    EXPECT_EQ(HtmlDecode(u"&#X2F;&AMP;"), "&#X2F;&AMP;") << "texts keep the standard rules";
}
