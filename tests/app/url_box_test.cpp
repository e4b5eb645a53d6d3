// The URL box suggests history entries below it and never writes one into the box: Enter
// starts with exactly what was typed.
#include "url_row.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

TEST(UrlBox, ASuggestionChosenWithTheKeysIsStarted)
{
    UrlRow row;
    row.setHistory({"http://127.0.0.1:8762/thin.html", "http://Site.test/Path"});
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QLineEdit *box = row.urlBox()->lineEdit();
    box->setFocus();
    QSignalSpy started(&row, &UrlRow::startClicked);
    QTest::keyClicks(box, "site");
    QAbstractItemView *popup = row.urlBox()->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(row.urlText(), QStringLiteral("http://Site.test/Path"));
}

TEST(UrlBox, EnterStartsWithWhatWasTyped)
{
    const struct {
        const char *typed;
        const char *suggested; // the history entry listed below the box, or null
    } cases[] = {
        // The history entry extends the typed text: it is offered, not completed inline.
        {"http://127.0.0.1:8762/", "http://127.0.0.1:8762/thin.html"},
        // It differs only in case: the typed path is kept.
        {"http://site.test/path", "http://Site.test/Path"},
        // Matched anywhere in the entry, whatever the case.
        {"THIN", "http://127.0.0.1:8762/thin.html"},
        {"http://new.test/", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        UrlRow row;
        row.setHistory({"http://127.0.0.1:8762/thin.html", "http://Site.test/Path"});
        row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
        QLineEdit *box = row.urlBox()->lineEdit();
        box->setFocus();
        QSignalSpy started(&row, &UrlRow::startClicked);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << "nothing completed inline";
        QCompleter *completer = row.urlBox()->completer();
        if (c.suggested) {
            EXPECT_TRUE(completer->popup()->isVisible());
            EXPECT_EQ(completer->currentCompletion(), QString::fromLatin1(c.suggested));
        }
        QTest::keyClick(completer->popup()->isVisible() ? static_cast<QWidget *>(completer->popup())
                                                         : box,
                        Qt::Key_Return);
        EXPECT_EQ(started.count(), 1);
        EXPECT_EQ(row.urlText(), QString::fromLatin1(c.typed));
    }
}
