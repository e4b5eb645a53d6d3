// The audit pane: coloured runs, addresses as links, and only http, https and mailto opened.
#include "address_opener.h"
#include "audit_pane.h"
#include "window_fixture.h"

#include <QTextBlock>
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

TEST(AuditPane, LongAuditsFillInSlicesWithoutLosingALine)
{
    RecordingDesktop desktop(std::make_shared<DesktopLog>());
    AuditPane pane(desktop);
    AuditLines lines;
    for (int i = 0; i < 2500; ++i)
        lines.push_back(Line({{QStringLiteral("Message %1").arg(i), AuditColor::Black}}));
    pane.setLines(lines);
    EXPECT_TRUE(pane.isFilling()) << "the first slice only";
    ASSERT_TRUE(WaitUntil([&] { return !pane.isFilling(); }));
    EXPECT_EQ(pane.document()->blockCount(), 2500);
    EXPECT_EQ(pane.document()->lastBlock().text(), "Message 2499");

    // A new audit replaces one still filling.
    pane.setLines(lines);
    pane.setLines({Line({{"Only", AuditColor::Black}})});
    WaitUntil([&] { return !pane.isFilling(); }, 200);
    EXPECT_EQ(pane.toPlainText(), "Only");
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
    Q_EMIT pane.anchorClicked(QUrl("http://a.test/page"));
    Q_EMIT pane.anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_EQ(log->openedUrls, QList<QUrl>{QUrl("http://a.test/page")});
    EXPECT_EQ(log->messages.size(), 1u);
}
