// The audit pane: coloured runs, addresses as links, and only http, https and mailto opened.
#include "address_opener.h"
#include "audit_line_layout.h"
#include "audit_pane.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Wraps runs into an AuditLine, so cases can be written as brace lists.
AuditLine Line(std::vector<AuditRun> runs)
{
    return AuditLine{std::move(runs)};
}

// Makes lines "Message 0" up to "Message count-1", all black, for the large-fill tests.
AuditLines NumberedLines(int count)
{
    AuditLines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(Line({{QStringLiteral("Message %1").arg(i), AuditColor::Black}}));
    return lines;
}

} // namespace

TEST(AuditPane, EachMessageIsOneLineOfColouredRunsWithTheUrlAsALink)
{
    // Four runs with three colours. Only the blue URL run gets an href, and its text keeps the &
    // characters as written.
    const AuditLine first = Line({{"Bad status code ", AuditColor::Black},
                                  {"(404)", AuditColor::Red},
                                  {" URL: ", AuditColor::Black},
                                  {"http://a.test/missing?x=1&y=2", AuditColor::Blue}});
    const std::vector<AuditSpan> spans = AuditLineSpans(first);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].color, QColor(Qt::black));
    EXPECT_EQ(spans[1].text, "(404)");
    EXPECT_EQ(spans[1].color, QColor(0xFF, 0, 0));
    EXPECT_EQ(spans[3].text, "http://a.test/missing?x=1&y=2");
    EXPECT_EQ(spans[3].color, QColor(0, 0, 0xFF));
    EXPECT_EQ(spans[3].href, "http://a.test/missing?x=1&y=2");
    EXPECT_TRUE(spans[0].href.isEmpty());
    EXPECT_EQ(AuditLineSpans(Line({{"Title is repeated", AuditColor::Navy}})).front().color,
              QColor(0, 0, 0x80));

    RecordingDesktop desktop(std::make_shared<DesktopLog>());
    AuditPane pane(desktop);
    pane.setLines({first, Line({{"Title is repeated", AuditColor::Navy}})});
    // setLines may fill in steps, so the checks wait until isFilling turns false.
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    ASSERT_EQ(pane.lineCount(), 2);
    EXPECT_EQ(pane.lineText(0), "Bad status code (404) URL: http://a.test/missing?x=1&y=2");
    // allText ends every line with CR LF, the last one included.
    EXPECT_EQ(pane.allText(),
              "Bad status code (404) URL: http://a.test/missing?x=1&y=2\r\nTitle is repeated\r\n");
}

TEST(AuditPane, NewTextReplacesTheOldAtOnceAndKeepsTheScrollPosition)
{
    RecordingDesktop desktop(std::make_shared<DesktopLog>());
    AuditPane pane(desktop);
    pane.resize(400, 200);
    const AuditLines lines = NumberedLines(20000);
    pane.setLines(lines);
    // Checked straight after setLines with no wait: all 20000 lines are there at once.
    EXPECT_EQ(pane.lineCount(), 20000);
    EXPECT_EQ(pane.lineText(19999), "Message 19999");
    pane.verticalScrollBar()->setValue(15000);

    // Setting the same lines again keeps the scroll value. A single short line leaves no range, so
    // the value then falls to 0.
    pane.setLines(lines);
    EXPECT_EQ(pane.verticalScrollBar()->value(), 15000) << "a refresh does not jump to the top";
    pane.setLines({Line({{"Only", AuditColor::Black}})});
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    EXPECT_EQ(pane.lineCount(), 1);
    EXPECT_EQ(pane.lineText(0), "Only");
    EXPECT_EQ(pane.verticalScrollBar()->value(), 0);

    pane.setLines(lines);
    // The plain line is set while a large fill may still be running. The wait checks that no late
    // lines from that fill arrive after it.
    pane.setPlainLine("No issues have been found.");
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    EXPECT_EQ(pane.lineCount(), 1);
    EXPECT_EQ(pane.lineText(0), "No issues have been found.");
    EXPECT_EQ(pane.allText(), "No issues have been found.\r\n");
    // An empty list gives zero lines and an empty allText, not a lone CR LF.
    pane.setLines({});
    EXPECT_EQ(pane.lineCount(), 0);
    EXPECT_EQ(pane.allText(), "");
}

TEST(AuditPane, TheLongestLineSetsTheHorizontalRange)
{
    RecordingDesktop desktop(std::make_shared<DesktopLog>());
    AuditPane pane(desktop);
    pane.resize(300, 200);
    pane.show();
    AuditLines lines = NumberedLines(5000);
    lines[4321] = Line({{QString(400, u'w'), AuditColor::Black}});
    pane.setLines(lines);
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    const int wide = pane.fontMetrics().horizontalAdvance(QString(400, u'w'));
    EXPECT_GE(pane.horizontalScrollBar()->maximum(), wide - pane.viewport()->width())
        << "a line far below the visible ones can be scrolled to its end";
}

TEST(AuditPane, DraggingSelectsTextAcrossLinesAndCopiesIt)
{
    RecordingDesktop desktop(std::make_shared<DesktopLog>());
    AuditPane pane(desktop);
    pane.resize(600, 200);
    pane.show();
    pane.setLines({Line({{"Title is repeated", AuditColor::Navy}}),
                   Line({{"Bad status code (404)", AuditColor::Black}}),
                   Line({{"Words are few", AuditColor::Black}})});
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));

    // From between "Title " and "is" to between "Bad" and " status".
    const QPoint from = pane.pointOf(0, 6);
    const QPoint to = pane.pointOf(1, 3);
    QTest::mousePress(pane.viewport(), Qt::LeftButton, {}, from);
    // The move is sent as a raw event with the left button held, because a drag needs that button
    // state on the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), pane.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &move);
    QTest::mouseRelease(pane.viewport(), Qt::LeftButton, {}, to);
    // Selected lines are joined with a bare \n, unlike the CR LF of allText.
    EXPECT_EQ(pane.selectedText(), "is repeated\nBad");

    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "is repeated\nBad");
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pane.selectedText(), "Title is repeated\nBad status code (404)\nWords are few");

    pane.setLines({Line({{"Fresh", AuditColor::Black}})});
    EXPECT_EQ(pane.selectedText(), "") << "a new audit drops the selection";
}

TEST(AuditPane, AddressesAreFoundInsideText)
{
    struct Case {
        QString text;
        QStringList addresses;
    };
    const std::vector<Case> cases = {
        {"no address here", {}},
        {"see http://a.test/x.", {"http://a.test/x"}},
        {"https://b.test/?q=1 and www.c.test, then", {"https://b.test/?q=1", "www.c.test"}},
        {"mail mailto:me@d.test now", {"mailto:me@d.test"}},
        {"file:///etc/passwd", {"file:///etc/passwd"}},
        {"javascript:alert(1)", {}},
    };
    for (const Case &c : cases) {
        QStringList found;
        QString joined;
        for (const TextPiece &piece : SplitAddresses(c.text)) {
            joined += piece.text;
            if (piece.address)
                found.append(piece.text);
        }
        EXPECT_EQ(found, c.addresses) << c.text.toStdString();
        EXPECT_EQ(joined, c.text) << "no text is lost";
    }
    EXPECT_EQ(AddressUrl("www.c.test"), QUrl("http://www.c.test"));
}

TEST(AuditPane, OnlyWebAndMailAddressesAreHandedToTheDesktop)
{
    auto log = std::make_shared<DesktopLog>();
    RecordingDesktop desktop(log);
    struct Case {
        const char *url;
        bool opened;
    };
    // Scheme matching ignores case. An http URL with no host is refused, as are the schemes other
    // than http, https and mailto.
    const Case cases[] = {
        {"http://a.test/", true},           {"HTTPS://a.test/p", true},
        {"mailto:me@a.test", true},         {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},     {"ftp://a.test/", false},
        {"smb://host/share", false},        {"http:///no-host", false},
        {"data:text/html,<b>x</b>", false},
    };
    for (const Case &c : cases) {
        log->openedUrls.clear();
        log->messages.clear();
        OpenAddress(QUrl(QString::fromLatin1(c.url)), desktop, nullptr);
        EXPECT_EQ(log->openedUrls.size(), c.opened ? 1 : 0) << c.url;
        // An accepted URL opens once with no message. A refused one opens nothing and gives
        // exactly one message.
        EXPECT_EQ(log->messages.size(), c.opened ? 0u : 1u)
            << c.url << " is refused with a message";
    }
}

TEST(AuditPane, ClickingALinkOpensItThroughTheCheck)
{
    auto log = std::make_shared<DesktopLog>();
    RecordingDesktop desktop(log);
    AuditPane pane(desktop);
    pane.resize(600, 200);
    pane.show();
    pane.setLines({Line({{"Bad status code URL: ", AuditColor::Black},
                         {"http://a.test/page", AuditColor::Blue}}),
                   Line({{"Odd address file:///etc/passwd here", AuditColor::Black}})});
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));

    // A click in the middle of an address.
    const auto clickAt = [&](int line, const QString &inside) {
        // The click lands three characters into the found text, so the point lies inside it.
        const qsizetype column = pane.lineText(line).indexOf(inside) + 3;
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.pointOf(line, column));
    };
    clickAt(0, "http://a.test/page");
    EXPECT_EQ(log->openedUrls, QList<QUrl>{QUrl("http://a.test/page")});
    // The file: address appears as a link in the pane, but it is refused when clicked.
    clickAt(1, "file:///etc/passwd");
    EXPECT_EQ(log->openedUrls.size(), 1) << "not handed to the desktop";
    ASSERT_EQ(log->messages.size(), 1u) << "the user is told why";
    clickAt(0, "status");
    EXPECT_EQ(log->openedUrls.size(), 1) << "plain text opens nothing";
}
