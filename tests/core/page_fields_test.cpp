/*
 * Tests the page-field readers (title, heading texts, meta description, single-line text, word
 * count, content hash) and ComputePageFields, which gathers them for one page. Fixed examples
 * cover letter case, unclosed tags, markup inside scripts and comments, and entity decoding.
 * Seeded random tests compare the faster readers with slower references: MetaDescription with a
 * walk over the whole HtmlDocument tree, and ComputePageFields' headings with TagTexts for each
 * level. The hash tests compare ContentHash with a SHA-1 digest computed here over chosen bytes.
 */
#include "crawl/page_fields.h"
#include "html/html_document.h"
#include "html/readable_text.h"
#include "test_files.h"
#include "text/ascii_text.h"
#include "text/lines.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <ostream>

// Shows QString values readably in failure messages, line breaks escaped.
void PrintTo(const QString &text, std::ostream *os)
{
    // Works on a copy, so the value shown in the message is changed and the tested one is not.
    QString shown = text;
    // CR and LF become the two-character escapes, so a CRLF-joined result fits on one line of the
    // failure output.
    shown.replace(u'\r', QLatin1StringView("\\r")).replace(u'\n', QLatin1StringView("\\n"));
    *os << '"' << shown.toStdString() << '"';
}

using namespace pw;

namespace
{

QString ReadFixture(const char *name)
{
    // The fixture's bytes are decoded as UTF-8.
    return QString::fromUtf8(pw::test::FixtureBytes(name));
}

QString Sha1Hex(const QByteArray &bytes)
{
    // The digest is written as upper-case hex, the form ContentHash returns.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
        .toUpper();
}

TEST(PageTitle, TakesTheFirstTitleElementAsWritten)
{
    // The tag name matches in any case and may carry attributes; only the first title counts, and
    // its entities stay as written.
    EXPECT_EQ(PageTitle("<TITLE lang=en>One &amp; Two</Title><title>second</title>"),
              "One &amp; Two");
    EXPECT_EQ(PageTitle("<body><title>late</title>"), "late") << "wherever it stands";
    // No closing tag, or a closing tag with no opening one, gives an empty title.
    EXPECT_EQ(PageTitle("<title>unclosed"), "");
    EXPECT_EQ(PageTitle("<title"), "");
    EXPECT_EQ(PageTitle("no title</title>"), "");
    // A character whose lower case is longer must not shift the positions taken from the
    // lower-cased copy.
    EXPECT_EQ(PageTitle(u"\u0130\u0130<title>Ab</title>"_qs), "Ab");
}

TEST(TagTexts, ListsTheTrimmedTextOfEveryElement)
{
    // Tag names match in any case and inner markup is kept. Each element's trimmed text ends with
    // CRLF, and empty or blank elements add no line.
    EXPECT_EQ(TagTexts("H1", "<h1>One</h1><H1 class=x> <b>Two</b> </h1><h1></h1><h1>  </h1>"),
              "One\r\n<b>Two</b>\r\n");
    // Inner line breaks become CRLF, while the leading spaces of inner lines are kept.
    EXPECT_EQ(TagTexts("h2", "<h2>Alpha\n   beta\n   gamma</h2>"),
              "Alpha\r\n   beta\r\n   gamma\r\n");
    // The last h1 has no closing tag, so it is dropped.
    EXPECT_EQ(TagTexts("h1", "<h1>a</h1><h1>no closer"), "a\r\n");
    EXPECT_EQ(TagTexts("h1", "<h1 no bracket"), "");
    EXPECT_EQ(TagTexts("h3", "<h2>x</h2>"), "");
}

TEST(TagTexts, NoHeadingInScriptsStylesOrComments)
{
    const char *const pages[] = {
        "<!-- <h1>old</h1> --><h1>A</h1>",
        "<script>document.write('<h1>x</h1>')</script><h1>A</h1>",
        "<style>/* <h1>x</h1> */</style><h1>A</h1>",
        "<h1>A<!-- </h1> -->",
    };
    for (const char *html : pages) {
        SCOPED_TRACE(html);
        const QString page = QString::fromUtf8(html);
        // Only the last page ends with "-->". Its closing tag sits inside a comment, so its h1 is
        // never closed and nothing is found; every other page expects "A".
        const QString expected = page.endsWith("-->") ? "" : "A\r\n";
        EXPECT_EQ(TagTexts("h1", page), expected);
        // h1Tag is the same text with the trailing CRLF trimmed off.
        EXPECT_EQ(ComputePageFields(page, false).h1Tag, expected.trimmed());
    }
}

TEST(MetaDescription, TakesTheLastMetaNamedDescription)
{
    // The last description wins, and its name matches in any case. The value is decoded once, so
    // "&amp;amp;" comes out as "&amp;".
    EXPECT_EQ(MetaDescription("<meta name=description content=first>"
                              "<meta name=\"Description\" content=\"second &amp;amp; more\">"),
              "second &amp; more")
        << "attribute values arrive decoded once, as the document reports them";
    // Only a name attribute equal to description counts: name=keywords and property=description do
    // not.
    EXPECT_EQ(
        MetaDescription("<meta name=keywords content=x><meta property=description content=y>"), "");
    EXPECT_EQ(MetaDescription("<body><meta name=description content=\"in body\"></body>"),
              "in body");
    EXPECT_EQ(MetaDescription("<meta name=description content=real><script>x='<meta "
                              "name=description content=script>'</script><!-- <meta "
                              "name=description content=comment> -->"),
              "real")
        << "only elements count, not markup inside scripts or comments";
    // A description with no content attribute, and an empty page, both give an empty result.
    EXPECT_EQ(MetaDescription("<meta name=description>"), "");
    EXPECT_EQ(MetaDescription(""), "");
    // An unclosed quote makes the value run to the end of the input.
    EXPECT_EQ(MetaDescription("<meta name=description content=\"unclosed><p>text"),
              "unclosed><p>text");
}

TEST(MetaDescription, ReferencesFrom128To159AreWindows1252)
{
    // As the HTML standard maps these references, &#151; becomes U+2014 and &#x80; becomes U+20AC.
    EXPECT_EQ(MetaDescription(R"(<meta name="description" content="a &#151; b &#x80;">)"),
              QStringLiteral("a \u2014 b \u20AC"));
}

// The description as the whole document tree shows it: the reference for the start-tag reader,
// which stops parsing early.
QString DescriptionFromTree(const QString &html)
{
    QString description;
    const HtmlDocument document(html);
    // Each matching meta overwrites the value, so the last one in the document wins.
    for (const HtmlElement &meta : document.elementsNamed("meta")) {
        // The name is compared after ASCII lower-casing, so "Description" and "DESCRIPTION" both
        // count.
        if (AsciiLower(meta.attribute("name")) == QLatin1StringView("description"))
            description = meta.attribute("content");
    }
    return description;
}

TEST(MetaDescription, IsFoundInTheHeadOfALargePage)
{
    // The head of a typical page, then 100 KB of body: the parser reads such a page in pieces.
    QString body;
    for (int i = 0; i < 2000; ++i)
        body +=
            QStringLiteral("<p>Paragraph %1 with <a href=\"/x\">a link</a> \u00E9.</p>\n").arg(i);
    const QString html = u"<!DOCTYPE html>\n<html><head>\n<meta charset=\"utf-8\">\n"
                         u"<meta name=\"viewport\" content=\"width=device-width\">\n"
                         u"<title>T</title>\n<meta name=\"description\" content=\"The one.\">\n"
                         u"<style>p{margin:0}</style>\n</head><body>"_qs +
                         body + u"</body></html>"_qs;
    EXPECT_EQ(MetaDescription(html), "The one.");
    // A description appended after the 100 KB body still wins over the one in the head.
    EXPECT_EQ(MetaDescription(html + u"<meta name=description content=last>"_qs), "last");
}

TEST(MetaDescription, LastTagsThatRunOnAreReadWhole)
{
    // Only a little of the text past the last "<meta" is parsed at first; each of these runs on
    // past that piece, and must come out as the whole page gives it.
    const QString far(5000, u'x');
    // The cases are, in order: a long quoted value, an unclosed quote, a "<meta" inside a script,
    // one inside a comment, and a meta whose attributes are split by the long run.
    const QString cases[] = {
        u"<meta name=description content=\"long "_qs + far + u"\"><p>after</p>"_qs + far,
        u"<meta name=description content=\"unclosed "_qs + far + far,
        u"<meta name=description content=first><script>'<meta "_qs + far + u"'</script>"_qs + far,
        u"<meta name=description content=first><!-- <meta name=description content=c> "_qs + far +
            u" --><p>"_qs + far,
        u"<meta name=description content=first><meta name=description "_qs + far +
            u" content=second>"_qs + far,
    };
    for (const QString &html : cases) {
        SCOPED_TRACE(html.left(80).toStdString());
        // The tree reader serves as the reference answer.
        EXPECT_EQ(MetaDescription(html), DescriptionFromTree(html));
    }
}

TEST(MetaDescription, AgreesWithTheDocumentTreeOnMixedMarkup)
{
    // Pieces that decide whether a "<meta" is an element: scripts, comments, quoted attribute
    // values, raw-text elements, a charset declaration, tags cut short.
    const char16_t *pieces[] = {
        u"<meta name=description content=\"A\">",
        u"<META NAME=Description CONTENT='B &amp; b'>",
        u"<meta name=description content=\"q > r\">",
        u"<meta name=description content=unquoted",
        u"<meta",
        u" name=description content=x",
        u">",
        u"<metadata name=description content=no>",
        u"<meta charset=iso-8859-1>",
        u"<script>",
        u"</script>",
        u"<style>",
        u"</style>",
        u"<textarea>",
        u"</textarea>",
        u"<!--",
        u"-->",
        u"<div title=\"",
        u"\"",
        u"'",
        u"<p>",
        u"<head>",
        u"<body>",
        u"text \u00E9\u4E2D ",
        u"<br/>",
        u"<",
        nullptr, // a long run of text: the parser then reads its input in several pieces
    };
    // A 9000-character word after a paragraph tag, long enough to make the parser read its input
    // in pieces.
    const QString longText = QStringLiteral("<p>") + QString(9000, u'w') + u' ';
    QRandomGenerator random(20261212);
    for (int round = 0; round < 4000; ++round) {
        QString html;
        // Each page joins 1 to 29 pieces.
        const int count = random.bounded(1, 30);
        for (int i = 0; i < count; ++i) {
            // std::size counts the nullptr entry too, so the long text is drawn as often as any
            // other piece.
            const char16_t *piece = pieces[random.bounded(int(std::size(pieces)))];
            html += piece ? QString::fromUtf16(piece) : longText;
        }
        // ASSERT stops at the first mismatch and prints the page that caused it.
        ASSERT_EQ(MetaDescription(html), DescriptionFromTree(html)) << html.toStdString();
    }
}

TEST(ComputePageFields, HeadingsAgreeWithTagTextsOnMixedMarkup)
{
    // The page fields find every heading tag in one pass; TagTexts searches each level on its
    // own, as the rule is written.
    const char16_t *pieces[] = {u"<h1>",   u"</h1>", u"<H2 class=x>", u"</h2",  u"<h3",
                                u">",      u"</H3>", u"<h4>",         u"</h4>", u"<h5>",
                                u"</h5>",  u"<",     u"</",           u"h1",    u"text",
                                u" \r\n ", u"<hr>",  u"<h12>",        u"\u00E9"};
    QRandomGenerator random(20261213);
    for (int round = 0; round < 4000; ++round) {
        QString html;
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i)
            html += QString::fromUtf16(pieces[random.bounded(int(std::size(pieces)))]);
        const PageFields fields = ComputePageFields(html, false);
        // Levels 0 to 3 index headings[] as h1 to h4.
        for (int level = 0; level < 4; ++level) {
            const QString tag = QStringLiteral("h%1").arg(level + 1);
            // For this to hold, JoinLines must give each line followed by CRLF, as TagTexts does.
            ASSERT_EQ(JoinLines(fields.headings[size_t(level)]), TagTexts(tag, html))
                << tag.toStdString() << " in " << html.toStdString();
        }
    }
}

TEST(SingleLine, TurnsLineBreaksIntoSpacesAndTrims)
{
    // CR and LF each become one space, so "A\r\nB" gives "A  B"; the ends, including the tab, are
    // then trimmed.
    EXPECT_EQ(SingleLine(u"\r\n  A\r\nB\rC\nD \t"), "A  B C D");
    EXPECT_EQ(SingleLine(u"\u00A0x\u00A0"), "\u00A0x\u00A0") << "no-break spaces stay";
}

TEST(CountWords, CountsRunsBetweenTheSeparators)
{
    const struct {
        const char16_t *text;
        qint32 words;
    } cases[] = {
        {u"", 0},
        {u"one", 1},
        {u"one\ttwo", 1},
        {u"one-two", 2},
        {u"a\u00A0b", 1},
        {u" .,;:-+*/=()[]{}<>|\\%&@~!?\r\n", 0},
        {u"e-mail: me@x.org (home)", 6},
        {u"\"quoted\" it's #1 $5 ^_^", 5},
        {u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountWords(QStringView(c.text)), c.words)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(ContentHash, IsSha1OfLatin1BytesInUpperCaseHex)
{
    // The standard SHA-1 digests of empty input and of "abc".
    EXPECT_EQ(ContentHash(u""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(ContentHash(u"abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // A character up to U+00FF counts as its single Latin-1 byte, so é is the byte 0xE9.
    EXPECT_EQ(ContentHash(u"caf\u00E9\r\n"), Sha1Hex(QByteArray("caf\xE9\r\n")));
}

TEST(ContentHash, CharactersAboveLatin1CountAsTheirUtf8Bytes)
{
    // U+0416 is above Latin-1, so it counts as its two UTF-8 bytes.
    EXPECT_EQ(ContentHash(u"\u0416"), Sha1Hex(QByteArray("\xD0\x96")));
    EXPECT_EQ(ContentHash(u"\u20AC"), Sha1Hex(QByteArray("\xE2\x82\xAC")));
    // A surrogate pair counts as the four UTF-8 bytes of the one code point it forms.
    EXPECT_EQ(ContentHash(u"\xD83D\xDE00"), Sha1Hex(QByteArray("\xF0\x9F\x98\x80")));
    EXPECT_NE(ContentHash(u"\xD800"), ContentHash(u"\xDBFF")) << "lone surrogates stay apart";
    EXPECT_NE(ContentHash(u"\u0416"), ContentHash(u"?"));
}

// Two category pages of a Russian shop: same layout, same lengths, different products. Mapping
// every character above U+00FF to '?' would make their readable texts, and so their hashes,
// equal, and the audit would report them as duplicate content.
TEST(ContentHash, TellsApartPagesInOtherScriptsWithTheSameLayout)
{
    // Both fixtures go through the same readable-text and line-cleaning steps before hashing.
    const QString a = CleanLines(GetReadableText(ReadFixture("cyrillic_category_a.html")));
    const QString b = CleanLines(GetReadableText(ReadFixture("cyrillic_category_b.html")));
    ASSERT_NE(a, b);
    // The lambda takes its text by value, so it changes a copy only.
    auto questionMarks = [](QString text) {
        for (QChar &c : text) {
            if (c.unicode() > 0xFF)
                c = u'?';
        }
        return text;
    };
    ASSERT_EQ(questionMarks(a), questionMarks(b)) << "the fixture shows the collision";
    EXPECT_NE(ContentHash(a), ContentHash(b));
    // Reading and hashing the same fixture again gives the same hash.
    EXPECT_EQ(ContentHash(a),
              ContentHash(CleanLines(GetReadableText(ReadFixture("cyrillic_category_a.html")))));
}

TEST(ComputePageFields, TitleAndDescriptionAreDecodedOnOneLine)
{
    // Passing true strips markup and decodes entities.
    const PageFields fields =
        ComputePageFields("<title>\n  Fish &amp; Chips\r\n  Shop </title><title>second</title>"
                          "<meta name=description content=\"old\">"
                          "<meta name=Description content=\"Fresh\n&lt;daily&gt;\">",
                          true);
    // "Chips\r\n  Shop": CR and LF each become a space, the two spaces after them remain, giving
    // four spaces; the ends are trimmed and &amp; is decoded.
    EXPECT_EQ(fields.title, "Fish & Chips    Shop");
    // The later description wins; its line break becomes a space and &lt; and &gt; are decoded.
    EXPECT_EQ(fields.description, "Fresh <daily>");
}

TEST(ComputePageFields, HeadingsKeepOrShedTheirMarkup)
{
    const QString html = QStringLiteral(
        "<h1>First <span class=\"x\">one</span></h1><h1>Second &amp; more</h1><h1> Third </h1>"
        "<h2>Alpha\n   beta\n   gamma</h2><h3><b> </b></h3><h4>Four</h4>");

    const PageFields kept = ComputePageFields(html, false);
    // With false the markup and entities stay, and the h1 texts are joined with CRLF, trimmed at
    // both ends.
    EXPECT_EQ(kept.h1Tag, "First <span class=\"x\">one</span>\r\nSecond &amp; more\r\nThird");
    // Each level holds one entry per line of its heading text.
    EXPECT_EQ(kept.headings[1], QStringList({"Alpha", "   beta", "   gamma"}));
    // A heading that is only markup is kept as written.
    EXPECT_EQ(kept.headings[2], QStringList({"<b> </b>"}));

    const PageFields stripped = ComputePageFields(html, true);
    // Stripping removes the tags and decodes &amp;.
    EXPECT_EQ(stripped.h1Tag, "First one\r\nSecond & more\r\nThird");
    EXPECT_EQ(stripped.headings[2], QStringList()) << "nothing left once the tags are gone";

    std::vector<std::pair<QString, QString>> rows;
    // headingRows has one row per line, with the tag name in upper case; the empty h3 gives no row
    // and the h4 does.
    for (const HeadingRow &row : stripped.headingRows)
        rows.emplace_back(row.tag, row.value);
    const std::vector<std::pair<QString, QString>> expected = {
        {"H1", "First one"}, {"H1", "Second & more"}, {"H1", "Third"}, {"H2", "Alpha"},
        {"H2", "   beta"},   {"H2", "   gamma"},      {"H4", "Four"}};
    EXPECT_EQ(rows, expected);
}

TEST(ComputePageFields, StrippingTrimsTheJoinedLinesOnlyAtTheEnds)
{
    // After stripping the text is "a\n  b  ". Only its ends are trimmed, so the second line keeps
    // its two leading spaces.
    const PageFields fields = ComputePageFields("<h2><i>a</i>\n  <i>b</i>  </h2>", true);
    EXPECT_EQ(fields.headings[1], QStringList({"a", "  b"}));
}

TEST(ComputePageFields, EmptyPageHasNoFields)
{
    // An empty page gives empty text fields and no heading rows.
    const PageFields fields = ComputePageFields("", true);
    EXPECT_TRUE(fields.title.isEmpty());
    EXPECT_TRUE(fields.description.isEmpty());
    EXPECT_TRUE(fields.h1Tag.isEmpty());
    EXPECT_TRUE(fields.headingRows.empty());
}

} // namespace
