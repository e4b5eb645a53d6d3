/*
 * Tests how HTML pages are turned into plain text. ExtractTextByBrowser lays out the body the way
 * a browser shows it. GetReadableText tries a character scan, then stripping by regular
 * expressions, then an engine, as the case comments below show. TrimWithNbsp and CleanLines, which
 * tidy the result line by line, are checked against fixed cases and against a line-by-line
 * reference on random text. The last tests feed hostile input: deep nesting, unclosed tags, huge
 * attributes, NUL characters and lone surrogates. PrintTo makes failure messages show CR and LF as
 * escapes, so expected CRLF output stays on one line.
 */
#include "html/browser_text.h"
#include "html/markup.h"
#include "html/markup_regex.h"
#include "html/readable_text.h"
#include "text/lines.h"

#include <QRandomGenerator>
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

TEST(ExtractTextByBrowser, GivesTheVisibleBodyTextWithBlocksOnTheirOwnLines)
{
    // The page mixes content a browser never shows (title, style, script, a hidden div) with
    // headings, paragraphs, a list, a table, a soft hyphen, a br and a pre. The expected text puts
    // each block on its own CRLF-ended line, separates table cells with a tab, collapses the
    // paragraph's newline and spaces to one space and drops the soft hyphen. It keeps the pre's
    // leading spaces and shows the noscript content.
    const QString html =
        QStringLiteral("<html><head><title>T</title><style>p{}</style></head><body>"
                       "<h1>Head</h1><p>One <b>two</b>\n   three</p><ul><li>a<li>b</ul>"
                       "<table><tr><td>c1<td>c2</table>soft\u00ADhy<br>x<pre>  p1\n  p2</pre>"
                       "<script>var hidden;</script><div hidden>secret</div><noscript>ns</noscript>"
                       "</body></html>");
    EXPECT_EQ(ExtractTextByBrowser(html),
              "Head\r\nOne two three\r\na\r\nb\r\nc1\tc2\r\nsofthy\r\nx\r\n  p1\r\n  p2\r\nns");
}

TEST(ExtractTextByBrowser, StopsAtTheFirstClosingHtmlTag)
{
    // The uppercase closing tag still ends the text, so the paragraph after it is dropped.
    EXPECT_EQ(ExtractTextByBrowser("<html><body>a</body></HTML><p>b</p></html>"), "a");
}

TEST(ExtractTextByBrowser, ReadsTheTextAsUtf8WhateverCharsetThePageNames)
{
    // The page declares windows-1252, yet the umlauts and the euro sign come back exactly as
    // given.
    const QString html = QString::fromUtf8("<meta charset=\"windows-1252\"><body>Grüße €</body>");
    EXPECT_EQ(ExtractTextByBrowser(html), QString::fromUtf8("Grüße €"));
}

TEST(ExtractTextByBrowser, IsEmptyWithoutABody)
{
    EXPECT_EQ(ExtractTextByBrowser(""), "");
    EXPECT_EQ(ExtractTextByBrowser("<head><title>only a head</title></head>"), "");
}

TEST(GetReadableText, TriesScanThenRegexThenEngine)
{
    // The scan finds text.
    EXPECT_EQ(GetReadableText("<p>Fish &amp; chips</p>tail"), "Fish & chips\r\ntail\r\n");
    // "<scripts" starts a script for the scan, which never ends; the regex keeps the text.
    EXPECT_EQ(GetReadableText("<scripts>hello</scripts>"), "hello\r\n");
    // The greedy comment removes everything for the regex too; only the engine sees the text.
    EXPECT_EQ(GetReadableText("<scripts><!-- a --></scripts>Hello<!-- b -->"), "Hello\r\n");
    // An empty page, or a body of only blanks and one break, gives an empty string rather than a
    // lone CRLF.
    EXPECT_EQ(GetReadableText(""), "");
    EXPECT_EQ(GetReadableText("<html><body> \r\n </body></html>"), "");
}

TEST(TrimWithNbsp, TrimsControlsSpacesAndNoBreakSpaces)
{
    // The leading no-break space and tab, and the trailing space, no-break space and U+001F
    // control, all go; the inner space stays.
    EXPECT_EQ(TrimWithNbsp(u"\u00A0\t a b \u00A0\x1F"), "a b");
    EXPECT_EQ(TrimWithNbsp(u" \u00A0 "), "");
    EXPECT_EQ(TrimWithNbsp(u"\u2003x\u2003"), "\u2003x\u2003") << "only U+00A0 among the spaces";
}

TEST(CleanLines, AgreesWithLineByLineCleaningOnRandomText)
{
    // The rule written out over a list of lines, for comparison with the one-pass version.
    const auto reference = [](const QString &text) {
        QStringList kept;
        // Starting as if an empty line came first drops every empty line at the top of the text.
        bool previousEmpty = true;
        for (const QString &line : SplitLines(text)) {
            const QString trimmed = TrimWithNbsp(line);
            if (!(trimmed.isEmpty() && previousEmpty))
                kept << trimmed;
            previousEmpty = trimmed.isEmpty();
        }
        // Runs of empty lines are already down to one, so at most one empty line can be left at
        // the end. For " a \r\n\r\n\r\n b" the kept list is "a", "", "b".
        if (!kept.isEmpty() && kept.last().isEmpty())
            kept.removeLast();
        return JoinLines(kept);
    };
    // The pieces include all three break forms and blank-only pieces, so random joins produce
    // adjacent breaks, blank lines and padded lines.
    const QStringList pieces = {"a",  " ",    "\r",
                                "\n", "\r\n", "\u00A0",
                                "\t", "b c",  "a line longer than one block of units"};
    // The fixed seed makes the 4000 rounds repeatable. A failure prints the text that caused it.
    QRandomGenerator random(7);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        // Counts run from 0 to 15, so the empty text is among the cases.
        const int count = random.bounded(0, 16);
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        ASSERT_EQ(CleanLines(text), reference(text)) << text.toStdString();
    }
}

TEST(CleanLines, TrimsLinesAndKeepsOneEmptyLineOfEachRun)
{
    // Each kept line ends with CRLF. The three breaks after "a" leave one empty line, and the
    // no-break space after "b" is trimmed.
    EXPECT_EQ(CleanLines(u" a \r\n\r\n\r\n b\u00A0\r\n\r\n"), "a\r\n\r\nb\r\n");
    // A lone LF and a lone CR each end a line. The blank lines at the top are dropped, and the
    // blank run between "y" and "z" leaves one empty line.
    EXPECT_EQ(CleanLines(u"\n\n  \nx\ry\r\n\u00A0\n\n\nz\n \n"), "x\r\ny\r\n\r\nz\r\n");
    EXPECT_EQ(CleanLines(u" \r\n\u00A0\r\n"), "");
    EXPECT_EQ(CleanLines(u""), "");
}

// Hostile input must come back promptly; libxml2 gives up below depth 256, and the scans keep
// every character.
TEST(ReadableTextOnBadInput, DeepNestingAndUnclosedElements)
{
    QString nested;
    for (int i = 0; i < 100'000; ++i)
        nested += QLatin1StringView("<div>");
    nested += QLatin1StringView("deep");
    for (int i = 0; i < 100'000; ++i)
        nested += QLatin1StringView("</div>");
    const QString page = "<body>a" + nested + "b</body>";
    // The scan keeps all the text from inside 100,000 nested divs.
    EXPECT_EQ(GetReadableText(page), "adeepb\r\n");
    EXPECT_TRUE(ExtractTextByBrowser(page).startsWith(u'a'));

    QString unclosed;
    for (int i = 0; i < 100'000; ++i)
        unclosed += QLatin1StringView("<div>x");
    // For the scan, a div does not break a line, so all 100,000 x's end up on one line.
    EXPECT_EQ(GetReadableText(unclosed), QString(100'000, u'x') + "\r\n");
    // The browser puts each div on its own line instead.
    EXPECT_TRUE(ExtractTextByBrowser(unclosed).startsWith(QLatin1StringView("x\r\nx\r\n")));
}

TEST(ReadableTextOnBadInput, LoneAngleBracketsQuotesAndHugeAttributes)
{
    // The unfinished tag at the end is dropped, while the text before it, trailing space included,
    // is kept.
    EXPECT_EQ(GetReadableText("text <"), "text \r\n");
    EXPECT_EQ(GetReadableText("<"), "<\r\n") << "nothing to remove for the regex either";
    EXPECT_EQ(StripMarkupByRegex("a <b"), "a <b");
    // The unmatched quote does not swallow the rest of the page; the tag still ends at the first
    // '>'.
    EXPECT_EQ(GetReadableText("<a href=\"x>quoted</a>"), "quoted\r\n");
    // The attribute value is 1 << 20 = 1,048,576 characters long.
    const QString bigAttribute = "<a title=\"" + QString(1 << 20, u'v') + "\">x</a>";
    EXPECT_EQ(GetReadableText(bigAttribute), "x\r\n");
    EXPECT_EQ(ExtractTextByBrowser("<body>" + bigAttribute), "x");
}

TEST(ReadableTextOnBadInput, NulBytesAndUnpairedSurrogatesAreKept)
{
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(GetReadableText(nul), nul + "\r\n");
    EXPECT_TRUE(ExtractTextByBrowser("<body>" + nul).startsWith(u'a'));

    // U+DC00 is a low surrogate with no high surrogate before it. U+D800 on the next check is a
    // high surrogate at the very end of the string.
    const QString lone = QString(QChar(0xDC00));
    EXPECT_EQ(ReplaceLineBreakTags("x" + lone + "<br>y"), "x" + lone + "\r\ny")
        << "a lone surrogate does not switch the regular expressions off";
    EXPECT_EQ(StripMarkupByRegex("<b>" + lone + "</b><br>x" + QChar(0xD800)),
              lone + "\r\nx" + QChar(0xD800));
    EXPECT_FALSE(ExtractTextByBrowser("<body>a" + lone + "b").isEmpty());
}

} // namespace
