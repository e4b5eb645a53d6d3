// The audit pane: coloured runs, addresses as links, and only http, https and mailto opened.
#include "address_opener.h"
#include "audit_pane.h"
#include "window_fixture.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

AuditLine Line(std::vector<AuditRun> runs)
{
    return AuditLine{std::move(runs)};
}

// The pieces of one block as (text, colour, link) triples.
struct Piece {
    QString text;
    QColor color;
    QString href;
};
std::vector<Piece> PiecesOf(const QTextBlock &block)
{
    std::vector<Piece> pieces;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        pieces.push_back({fragment.text(), format.foreground().color(),
                          format.isAnchor() ? format.anchorHref() : QString()});
    }
    return pieces;
}

} // namespace

TEST(AuditPane, EachMessageIsOneLineOfColouredRunsWithTheUrlAsALink)
{
    RecordingDesktop desktop(std::make_shared<DesktopLog>());
    AuditPane pane(desktop);
    pane.setLines({
        Line({{"Bad status code ", AuditColor::Black},
              {"(404)", AuditColor::Red},
              {" URL: ", AuditColor::Black},
              {"http://a.test/missing?x=1&y=2", AuditColor::Blue}}),
        Line({{"Title is repeated", AuditColor::Navy}}),
    });
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));

    QTextDocument *doc = pane.document();
    ASSERT_EQ(doc->blockCount(), 2);
    const std::vector<Piece> first = PiecesOf(doc->begin());
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].color, QColor(Qt::black));
    EXPECT_EQ(first[1].text, "(404)");
    EXPECT_EQ(first[1].color, QColor(0xFF, 0, 0));
    EXPECT_EQ(first[3].text, "http://a.test/missing?x=1&y=2");
    EXPECT_EQ(first[3].color, QColor(0, 0, 0xFF));
    EXPECT_EQ(first[3].href, "http://a.test/missing?x=1&y=2");
    EXPECT_TRUE(first[0].href.isEmpty());
    EXPECT_EQ(PiecesOf(doc->begin().next()).front().color, QColor(0, 0, 0x80));
    EXPECT_EQ(pane.allText(),
              "Bad status code (404) URL: http://a.test/missing?x=1&y=2\r\nTitle is repeated\r\n");
}

TEST(AuditPane, ALongAuditIsBuiltAsideAndTheLatestTextWins)
{
    RecordingDesktop desktop(std::make_shared<DesktopLog>());
    AuditPane pane(desktop);
    AuditLines lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back(Line({{QStringLiteral("Message %1").arg(i), AuditColor::Black}}));
    pane.setLines(lines);
    EXPECT_TRUE(pane.isFilling());
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    EXPECT_EQ(pane.document()->blockCount(), 20000);
    EXPECT_EQ(pane.document()->lastBlock().text(), "Message 19999");

    // Text set while a build runs replaces what that build makes.
    pane.setLines(lines);
    pane.setLines({Line({{"Only", AuditColor::Black}})});
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    EXPECT_EQ(pane.toPlainText(), "Only");

    pane.setLines(lines);
    pane.setPlainLine("No issues have been found.");
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    EXPECT_EQ(pane.toPlainText(), "No issues have been found.");
    EXPECT_EQ(pane.allText(), "No issues have been found.\r\n");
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
    const auto clickAt = [&](int block, const QString &inside) {
        QTextCursor cursor(pane.document()->findBlockByNumber(block));
        cursor.setPosition(cursor.position() + cursor.block().text().indexOf(inside) + 3);
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.cursorRect(cursor).center());
    };
    clickAt(0, "http://a.test/page");
    EXPECT_EQ(log->openedUrls, QList<QUrl>{QUrl("http://a.test/page")});
    clickAt(1, "file:///etc/passwd");
    EXPECT_EQ(log->openedUrls.size(), 1) << "not handed to the desktop";
    ASSERT_EQ(log->messages.size(), 1u) << "the user is told why";
    clickAt(0, "status");
    EXPECT_EQ(log->openedUrls.size(), 1) << "plain text opens nothing";
}
