/*
 * Tests the text side of the report. WrapLines breaks text into pieces within a limit,
 * ReportContentLines turns ReportData into the line list the layout draws, and ReportDataFrom
 * fills that data from a result snapshot. Headings come out as lines prefixed with five bars and
 * bullets as U+2022 plus a blank. Sections are separated by empty lines, with none after the
 * anchors.
 */
#include "report_content.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace pw;

// Lets gtest show QString values in failure messages as quoted UTF-8.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

TEST(WrapLines, CutsAtTheLastBlankWithinTheLimitOrHard)
{
    struct Case {
        QString text;
        int max;
        QStringList expected;
    };
    // A piece is cut after the last blank that still fits within max characters, keeping that
    // blank, or cut hard at max when no blank fits. Any kind of line break splits first. A zero or
    // negative limit, or empty text, gives no pieces.
    const Case cases[] = {
        {"aaa bbb ccc", 8, {"aaa bbb ", "ccc"}},
        {"aaa bbb", 7, {"aaa bbb"}},                 // not longer: unchanged
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},   // no blank: hard cuts
        {"ab cdefghij", 4, {"ab ", "cdef", "ghij"}}, // each piece is examined again
        {"    x", 2, {"  ", "  ", "x"}},             // blanks stay at the end of a piece
        {"one\rtwo\nthree\r\nfour", 10, {"one", "two", "three", "four"}},
        {"a\n\nb\n", 10, {"a", "", "b"}}, // a final break opens no line
        {"anything", 0, {}},
        {"anything", -3, {}},
        {"", 5, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.max), c.expected) << c.text.toStdString() << " / " << c.max;
    }
    // WrapText joins the pieces with CR LF.
    EXPECT_EQ(WrapText("aaa bbb ccc", 8), "aaa bbb \r\nccc");
}

TEST(WrapLines, NeverSplitsACharacterAboveUffff)
{
    // A hard cut at 4 would fall between the character's two units, so the first piece stops at
    // three and the pair opens the next.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two code units
    const QStringList pieces = WrapLines("abc" + smile + "def", 4);
    EXPECT_EQ(pieces, QStringList({"abc", smile + "de", "f"}));
}

TEST(WrapLines, LongTextWithoutBlanksKeepsEveryCharacterInOrder)
{
    QString title;
    // 10000 letters cycling a to z with no blank allow only hard cuts: 10000 / 88 rounded up gives
    // 114 pieces, the last holding 56.
    for (int i = 0; i < 10000; ++i)
        title += QChar(u'a' + i % 26);
    const QStringList pieces = WrapLines(title, 88);
    ASSERT_EQ(pieces.size(), 114);
    for (const QString &piece : pieces)
        ASSERT_LE(piece.size(), 88);
    EXPECT_EQ(pieces.join(QString()), title);
}

TEST(ReportContentLines, SectionsInOrderWithHeadingsAndBullets)
{
    ReportData data;
    data.startUrl = "http://a.com/";
    data.summary = {{"Internal URLs", "3"}, {"Links", "7"}};
    data.auditLines = {"Connection error URL: http://a.com/x", "Title is very long (64 chars)"};
    data.anchors = {"Home", "   ", "", " Shop "};
    data.auditHeading = "SEO-Prüfung";

    // With both optional sections off, only the start URL heading and the summary appear, each
    // pair written as "name: value".
    EXPECT_EQ(ReportContentLines(data, {false, false}, 80),
              QStringList({"|||||http://a.com/", "", "Internal URLs: 3", "Links: 7", ""}));

    // At a limit of 20 the bullet lines wrap and the continuation gets no bullet. Anchors that are
    // empty or blanks only are left out, while " Shop " keeps its blanks.
    EXPECT_EQ(ReportContentLines(data, {true, true}, 20),
              QStringList({"|||||http://a.com/", "", "Internal URLs: 3", "Links: 7", "",
                           "|||||SEO-Prüfung", "\u2022 Connection error ", "URL: http://a.com/x",
                           "\u2022 Title is very ", "long (64 chars)", "", "|||||Anchors",
                           "\u2022 Home", "\u2022  Shop "}));

    // A heading is written even when its section is empty; no empty line after the anchors.
    data.auditLines.clear();
    data.anchors.clear();
    // mid(5) skips the start heading, its empty line, the two summary lines and their closing
    // empty line. "AuditAnchors" turns on both sections and "Anchors" only the anchors.
    EXPECT_EQ(ReportContentLines(data, ReportSectionsFromParameter("AuditAnchors"), 80).mid(5),
              QStringList({"|||||SEO-Prüfung", "", "|||||Anchors"}));
    EXPECT_EQ(ReportContentLines(data, ReportSectionsFromParameter("Anchors"), 80).mid(5),
              QStringList({"|||||Anchors"}));
}

TEST(ReportDataFrom, SummaryAnchorsAndAuditOfARefresh)
{
    ResultSnapshot snapshot;
    // Only anchor texts are listed, without their second field, and the empty one is left out.
    snapshot.anchors = {{"Home", "9"}, {"", "4"}};
    // The eight numbers fill the fixed summary labels in order, from internal URLs to H4 tags.
    // With no heading given, the audit section is titled "SEO Audit".
    snapshot.summary = {5, 4, 3, 2, 1, 0, 0, 7};
    const ReportData data = ReportDataFrom("http://a.com/", snapshot, {"Connection error"});
    EXPECT_EQ(ReportContentLines(data, {true, true}, 80),
              QStringList({"|||||http://a.com/", "", "Internal URLs: 5", "Links: 4", "Titles: 3",
                           "Descriptions: 2", "H1 Tags: 1", "H2 Tags: 0", "H3 Tags: 0",
                           "H4 Tags: 7", "", "|||||SEO Audit", "\u2022 Connection error", "",
                           "|||||Anchors", "\u2022 Home"}));
}
