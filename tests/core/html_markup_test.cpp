/*
 * Tests of the markup helpers: ReplaceLineBreakTags, the scan-based and regex-based strippers, the
 * word-break variant and RemoveTags. Several tests build random markup from fixed pieces with a
 * seeded generator and compare each function with a simpler reference written here: a regular
 * expression, a two-step scan, or the plain removal pattern. Fixed seeds make every run test the
 * same inputs, and ASSERT stops at the first input on which they disagree and prints it.
 */
#include "html/entities.h"
#include "html/markup.h"
#include "html/markup_regex.h"
#include "text/ascii_text.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

// Shows QString values readably in failure messages, line breaks escaped.
void PrintTo(const QString &text, std::ostream *os)
{
    QString shown = text;
    shown.replace(u'\r', QLatin1StringView("\\r")).replace(u'\n', QLatin1StringView("\\n"));
    *os << '"' << shown.toStdString() << '"';
}

using namespace pw;

namespace
{

TEST(ReplaceLineBreakTags, AgreesWithThePatternOnRandomMarkup)
{
    // The reference replaces a br tag with optional white space and slash, or a closing p or h1 to
    // h6 tag, in any letter case, with CRLF.
    static const QRegularExpression pattern(QStringLiteral("<br\\s*/?>|</p>|</h[1-6]>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The pieces mix tag fragments, letter cases, ASCII and non-ASCII white space and a non-ASCII
    // letter, so the comparison also covers characters beyond ASCII.
    const QStringList pieces = {"<",    "br", "BR",     "/",      ">",    " ",     "\t",    "\v",
                                "\r\n", "</", "p",      "P",      "h",    "H1",    "6",     "7",
                                "x",    "<<", "\u00A0", "\u2028", "</p>", "<br/>", "\u212A"};
    QRandomGenerator random(20261212);
    for (int round = 0; round < 4000; ++round) {
        QString html;
        // bounded(1, 30) gives 1 to 29 pieces per input.
        const int count = random.bounded(1, 30);
        for (int i = 0; i < count; ++i)
            html += pieces[random.bounded(int(pieces.size()))];
        QString expected = html;
        expected.replace(pattern, QStringLiteral("\r\n"));
        ASSERT_EQ(ReplaceLineBreakTags(html), expected) << html.toStdString();
    }
}

TEST(ReplaceLineBreakTags, ReplacesOnlyBareLineBreakAndClosingTags)
{
    EXPECT_EQ(ReplaceLineBreakTags("one<br/>two</P>three<BR >four"), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(ReplaceLineBreakTags("<br>a<br \t/>b</h1>c</H6>d"), "\r\na\r\nb\r\nc\r\nd");
    // Kept as they are: a br with an attribute, opening p and h tags, h7, a closing br, and a
    // doubled slash.
    for (const char *kept : {"<br class=x>", "<p>", "<h1>", "</h7>", "</br>", "<br//>"})
        EXPECT_EQ(ReplaceLineBreakTags(kept), kept);
}

// The rule in two steps, as it reads: line-break tags replaced first, then a scan that drops
// tags, scripts and styles from the result.
QString StripInTwoSteps(const QString &html)
{
    const QString text = ReplaceLineBreakTags(html);
    QString out;
    // Every '<' enters a tag and checks for a script or style opener; every '>' leaves the tag and
    // checks whether it ended a closer. Text is kept only outside all three, so tags inside a
    // script never end the script.
    bool inTag = false;
    bool inScript = false;
    bool inStyle = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            inTag = true;
            if (MatchesAtIgnoringCase(text, i, QLatin1StringView("<script")))
                inScript = true;
            else if (MatchesAtIgnoringCase(text, i, QLatin1StringView("<style")))
                inStyle = true;
        } else if (c == u'>') {
            inTag = false;
            // The offsets put the match start where a closer would have to begin to end at this
            // '>'. For example, a '>' at index 20 ends "</script>" only if the closer starts at
            // 12.
            if (MatchesAtIgnoringCase(text, i - 8, QLatin1StringView("</script>")))
                inScript = false;
            else if (MatchesAtIgnoringCase(text, i - 7, QLatin1StringView("</style>")))
                inStyle = false;
        } else if (!inTag && !inScript && !inStyle) {
            out += c;
        }
    }
    // Decoding comes last, so references that decode to '<' or '>' are never taken for tags.
    return HtmlDecode(out);
}

TEST(StripMarkupByScan, AgreesWithTheTwoStepRuleOnRandomMarkup)
{
    // Line-break tags next to, inside and across tags, scripts, styles and their closers.
    const QStringList pieces = {
        "<",    ">",      "<br>",     "<BR />",  "</p>",     "</h3>",
        "</h",  "<b",     "r>",       "<script", "</script", "</scr",
        "ipt>", "<style", "</style>", "<STYLE>", "t>",       "e>",
        "a",    " ",      "&amp;",    "\r\n",    "x",        "0123456789abcdefghij"};
    QRandomGenerator random(20261212);
    for (int round = 0; round < 20000; ++round) {
        QString html;
        // 1 to 23 pieces per input.
        const int count = random.bounded(1, 24);
        for (int i = 0; i < count; ++i)
            html += pieces[random.bounded(int(pieces.size()))];
        ASSERT_EQ(StripMarkupByScan(html), StripInTwoSteps(html)) << html.toStdString();
    }
}

TEST(StripMarkupByScan, KeepsTextOutsideTagsScriptsAndStyles)
{
    // The '<' opens a tag that the '>' closes, so " y and z " goes and two spaces remain.
    EXPECT_EQ(StripMarkupByScan("x < y and z > w"), "x  w");
    EXPECT_EQ(StripMarkupByScan("A<SCRIPT>if (a<b) c();</SCRIPT>B"), "AB");
    // "</style >" with a space does not end the style, because the scan needs "</style>" to end at
    // the '>'. So B is dropped too, and the style ends only at "</STYLE>".
    EXPECT_EQ(StripMarkupByScan("A<style>p > b {}</style >B<Style>x</STYLE>C"), "AC");
    // The opening p goes as a tag, while the closing p and the br each become CRLF.
    EXPECT_EQ(StripMarkupByScan("<p>Fish &amp; chips</p><p>b<br>c"), "Fish & chips\r\nb\r\nc");
    EXPECT_EQ(StripMarkupByScan("a <b"), "a ") << "an unclosed tag runs to the end";
    EXPECT_EQ(StripMarkupByScan("a<script>never closed<p>text</p>"), "a");
    EXPECT_EQ(StripMarkupByScan("a>b"), "ab") << "a '>' outside a tag is dropped too";
    EXPECT_EQ(StripMarkupByScan("&amp;lt;"), "&lt;") << "decoded once, after the scan";
}

// Words either side of a block, cell, list-item or line-break boundary are two words, as a
// browser shows them; inline elements join. The text itself (and so the content hash) is kept.
TEST(StripMarkupWithWordBreaks, BlockBoundariesSeparateWords)
{
    // In the last case, "tdx" is not a td tag, so a and b join; the script is dropped, and the td
    // before d separates the words.
    const struct {
        const char *html;
        const char *wordText; // "=" when no blank is needed
    } cases[] = {
        {"<td>ABORT</td><td>non-reserved</td>", "ABORT non-reserved"},
        {"<li>one</li><LI>two", "one two"},
        {"a<br class=x>b<hr>c</p>d<div\n>e", "a b c\r\nd e"},
        {"<b>wo</b>rd <span>x</span>y<a href=z>q</a>", "="},
        {"one</td>\n<td>two", "="},
        {"x<td>&eacute;t&eacute;</td>", "x \u00E9t\u00E9"},
        {"<h1>Title</h1><p>text", "="}, // the heading end is a line break already
        {"<table><tr><td>a</td></tr></table>b", "a b"},
        {"a<tdx>b<script>c</script><td>d", "ab d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        const QString html = QString::fromUtf8(c.html);
        const StrippedText stripped = StripMarkupWithWordBreaks(html);
        // text must equal the scan stripper's result in every case, whatever wordText holds.
        EXPECT_EQ(stripped.text, StripMarkupByScan(html));
        if (QByteArray(c.wordText) == "=")
            EXPECT_TRUE(stripped.wordText.isNull()) << stripped.wordText.toStdString();
        else
            EXPECT_EQ(stripped.wordText, QString::fromUtf8(c.wordText));
    }
}

TEST(RemoveTags, DropsEverythingFromLessThanToGreaterThan)
{
    EXPECT_EQ(RemoveTags(u"<h1>A <span class=\"x\">B</span></h1>"), "A B");
    // A lone '>' outside a tag is kept here, unlike in StripMarkupByScan.
    EXPECT_EQ(RemoveTags(u"a > b"), "a > b");
    EXPECT_EQ(RemoveTags(u"keep <unclosed rest"), "keep ");
    EXPECT_EQ(RemoveTags(u"&lt;b&gt;"), "&lt;b&gt;") << "nothing is decoded";
}

// What the regular expression gives when it is run directly on the text.
QString RemoveWithPlainRegex(const QString &html)
{
    // The reference compiles MarkupRemovalPattern as it is, case-insensitive and with dot matching
    // line breaks. It runs the pattern after the line-break replacement and decodes last, so it
    // must give what StripMarkupByRegex gives.
    static const QRegularExpression markup(QString(MarkupRemovalPattern()),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    QString text = ReplaceLineBreakTags(html);
    text.remove(markup);
    return HtmlDecode(text);
}

TEST(StripMarkupByRegex, RemovesBlocksCommentsAndTags)
{
    // The greedy match runs from the first "<!--" to the last "-->", taking b with it.
    EXPECT_EQ(StripMarkupByRegex("a<!-- 1 -->b<!-- 2 -->c"), "ac") << "the comment is greedy";
    EXPECT_EQ(StripMarkupByRegex("A<style type=x>p>b{}</STYLE>B<script>if(a<b)x</script>C"), "ABC");
    EXPECT_EQ(StripMarkupByRegex("<p>one</p><p>two &amp; three"), "one\r\ntwo & three");
    EXPECT_EQ(StripMarkupByRegex("x < y and z > w"), "x  w");
    EXPECT_EQ(StripMarkupByRegex("no markup &lt; at all"), "no markup < at all");
    // An unclosed style opener goes as a plain tag, and the text after it stays.
    EXPECT_EQ(StripMarkupByRegex("a<style>unclosed<b>bold</b>"), "aunclosedbold");
    EXPECT_EQ(StripMarkupByRegex("<\xC5\xBFtyle>x</style>y"), "y")
        << "long s is a case variant of s for the engine";
}

// Inputs on which the engine's own backtracking is slow or where the preparation could change
// what is removed: unclosed openers before, between and after closers.
TEST(StripMarkupByRegex, RemovesExactlyWhatThePatternMatches)
{
    // Unclosed openers, script and style blocks nested in or crossing each other, short comment
    // forms such as "<!-->" and "<!--->", and line-break tags inside comments and blocks.
    const char *cases[] = {
        "<style>a</style>b<style>c",
        "<style<a><b>c</style>d",
        "<a <style>xx<b>yy</style>zz",
        "<script>a>b</script><script>never",
        "<!-->a-->b<!--c",
        "<!--->x",
        "<!-- a --> b <!-- c > d",
        "<!x>y<!-z>w-->v<!-",
        "<><style>>",
        "<sTyLe>a</s\xC5\xBFyle>b<SCRIPT >c</script >d",
        "text only > and <",
        "<style>a<script>b</style>c</script>d",
        "<script>a<style>b</script>c</style>d",
        "<br><!--<br/>--></p>x<style></h1></style>",
        "<<<>>><style>>>",
    };
    for (const char *c : cases) {
        const QString html = QString::fromUtf8(c);
        EXPECT_EQ(StripMarkupByRegex(html), RemoveWithPlainRegex(html)) << c;
    }
}

TEST(StripMarkupByRegex, MatchesThePlainPatternOnRandomMarkup)
{
    const QStringList pieces = {
        "<",     ">",    "<style",  "</style>", "<script",  "</script>", "<!-",  "-",
        "-->",   "<!--", "a",       " ",        "<b>",      "</p>",      "<br>", "&amp;",
        "STYLE", "\r\n", "<SCRIPT", "</STYLE>", "\xC5\xBF", "x>"};
    QRandomGenerator random(20240601);
    for (int round = 0; round < 3000; ++round) {
        QString html;
        const int count = random.bounded(1, 24);
        for (int i = 0; i < count; ++i)
            html += pieces[random.bounded(int(pieces.size()))];
        ASSERT_EQ(StripMarkupByRegex(html), RemoveWithPlainRegex(html)) << html.toStdString();
    }
}

TEST(StripMarkupByRegex, ABlockLongerThanTheEnginesMatchLimitIsStillRemoved)
{
    // 11 million characters inside the script go beyond the engine's match limit named by the
    // test. The whole block must still go, and the short style after it too.
    const QString html = "a<script>" + QString(11'000'000, u'x') + "</script>b<style>" +
                         QString(10, u'y') + "</style>c";
    EXPECT_EQ(StripMarkupByRegex(html), "abc");
}

} // namespace
