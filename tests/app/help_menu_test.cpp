// The Help menu: the user guide that ships with the program, the feedback mail, and what the
// user is told when the desktop cannot open either.
#include "audit/audit_kinds.h"
#include "main_menu.h"
#include "test_files.h"
#include "version.h"
#include "window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

// One window serves both paths: the first trigger runs with the fixture's URL opener succeeding,
// the second after it is told to fail.
TEST(HelpMenu, OnlineHelpOpensTheShippedUserGuide)
{
    WindowFixture f;
    TAppForm &w = f.open();
    QAction *help = w.menu().onlineHelp;
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    // The path comes from the build-time binary folder, so the file read below is the one the
    // action opens. It must be handed over as a local-file URL of exactly this path.
    const QString guide = QStringLiteral(PW_BIN_DIR "/user-guide.html");
    EXPECT_EQ(f.log->openedUrls, QList<QUrl>{QUrl::fromLocalFile(guide)});
    // The message list must still be empty here so that the failure below can be asserted to add
    // exactly one message.
    EXPECT_TRUE(f.log->messages.empty());

    // The guide explains every audit message the program writes.
    const QString text = QString::fromUtf8(FileBytes(guide));
    // Each kind's issue name must occur somewhere in the guide's text. A kind added without being
    // documented fails here, and the failure names the missing text.
    for (const AuditKindInfo &kind : AuditKinds())
        EXPECT_TRUE(text.contains(AuditIssueName(kind.kind)))
            << AuditIssueName(kind.kind).toStdString();

    // No program for it: said with the file's name.
    f.log->openUrlAnswer = false;
    help->trigger();
    ASSERT_EQ(f.log->messages.size(), 1u);
    // The path is shown with native separators, so on Windows the message carries backslashes.
    EXPECT_TRUE(f.log->messages[0].text.contains(QDir::toNativeSeparators(guide)));
}

TEST(HelpMenu, AMissingUserGuideIsSaidWithItsPath)
{
    WindowFixture f;
    // Nothing writes this file in the settings folder, so the guide is absent when the window
    // opens.
    f.environment.userGuidePath = QDir(f.settingsFolder()).filePath("user-guide.html");
    TAppForm &w = f.open();
    w.menu().onlineHelp->trigger();
    // A missing guide is never handed to the desktop. The single message begins with the native
    // path followed by " was not found.".
    EXPECT_TRUE(f.log->openedUrls.isEmpty());
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_TRUE(f.log->messages[0].text.startsWith(
        QDir::toNativeSeparators(f.environment.userGuidePath) + " was not found."))
        << f.log->messages[0].text.toStdString();
}

TEST(HelpMenu, SendFeedbackMailsTheAddressOfTheSettings)
{
    // The version macro is joined to the literal at compile time. Spaces appear as %20 because the
    // URL below is compared in its fully encoded form.
    const QString subject = "?subject=Pagewarden%20" PAGEWARDEN_VERSION;
    const struct {
        QByteArray settings;
        QString expected;
    } cases[] = {
        {"", "mailto:feedback@brenlow.com" + subject},
        {"FeedbackAddress=team@example.test\r\n", "mailto:team@example.test" + subject},
    };
    // Each case needs a fresh fixture because the settings file must be written before the window
    // opens and reads it. The empty case keeps the built-in address, and the other shows
    // FeedbackAddress replacing it.
    for (const auto &c : cases) {
        WindowFixture f;
        QFile file(f.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // With empty settings only the section header is written.
        file.write("[Settings]\r\n" + c.settings);
        file.close();
        TAppForm &w = f.open();
        EXPECT_TRUE(w.menu().sendFeedback->isEnabled());
        w.menu().sendFeedback->trigger();
        ASSERT_EQ(f.log->openedUrls.size(), 1);
        EXPECT_EQ(f.log->openedUrls[0].toString(QUrl::FullyEncoded), c.expected);
    }
}
