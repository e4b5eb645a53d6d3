// Help > Language...: the sorted list with its flags, the translators of each entry, and "OK"
// restarting the program in the chosen language once the setting is written.
#include "flag_images.h"
#include "language_window.h"
#include "main_menu.h"
#include "test_files.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// A language folder of four files, German loaded.
struct LanguageFixture {
    // The folder initialiser calls f.settingsFolder(), so f must stay declared first. Members are
    // built in declaration order.
    WindowFixture f;
    QString folder = QDir(f.settingsFolder()).filePath("Languages");

    LanguageFixture()
    {
        // The folder must exist before the files are written into it.
        QDir().mkpath(folder);
        // The translator entry has stray spaces and a comma. The box later shows "Anna
        // Arndt\nBernd", so names are split at commas and trimmed. The other keys supply the
        // window title, the OK button and the restart question.
        WriteFile(QDir(folder).filePath("German.lang.txt"),
                  "\xEF\xBB\xBF{INFO:Translated By} Anna Arndt ,Bernd\r\n"
                  "{Language}Sprache\r\n{OK}Gut\r\n{Restart Application?}Neu starten?\r\n");
        // Only a translator entry, with LF line ends instead of CRLF.
        WriteFile(QDir(folder).filePath("Turkish.lang.txt"), "{INFO:Translated By}Ceren\n");
        // The lowercase name checks that sorting ignores case. With no translator entry, the box
        // falls back to showing the key itself.
        WriteFile(QDir(folder).filePath("zulu.lang.txt"), "{File}Ifayela\n");
        // An empty English file is listed as a second English entry next to the built-in one.
        WriteFile(QDir(folder).filePath("English.lang.txt"), "");
        // Because the stored setting names German, the window opens translated and with German
        // selected.
        WriteFile(f.settingsFile(), "[Settings]\r\nLanguageFile=German.lang.txt\r\n");
        f.environment.languageFolder = folder;
    }

    // Opens Help > Language and returns the dialog only when exactly one TTranslateForm child
    // exists; otherwise it returns null. Callers ASSERT on the result.
    TTranslateForm *openWindow()
    {
        TAppForm &w = f.open();
        EXPECT_TRUE(w.menu().language->isEnabled());
        w.menu().language->trigger();
        const QList<TTranslateForm *> windows = w.findChildren<TTranslateForm *>();
        return windows.size() == 1 ? windows[0] : nullptr;
    }
};

// Returns the combo's item texts in their listed order.
QStringList Entries(const QComboBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->itemText(i));
    return names;
}

// Both pixmaps are converted to ARGB32 first, so identical pictures stored in different pixel
// formats still compare equal.
bool SameImage(const QPixmap &a, const QPixmap &b)
{
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(LanguageWindow, ListsTheLanguagesSortedWithFlagsAndTheirTranslators)
{
    LanguageFixture l;
    QPointer<TTranslateForm> window = l.openWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Sprache") << "translated when created";
    EXPECT_EQ(window->okButton()->text(), "Gut");

    QComboBox *list = window->languageList();
    // Index 0 is the built-in English entry and index 1 the English.lang.txt file. The indexes
    // used below depend on this order.
    EXPECT_EQ(Entries(list), QStringList({"English", "English", "German", "Turkish", "zulu"}))
        << "sorted without regard to case; a file English.lang.txt is a second English";
    EXPECT_EQ(list->currentText(), "German");
    EXPECT_EQ(window->languageAtOpening(), "German");
    const struct {
        int index;
        const char *image;
    } flags[] = {{0, "flag"}, {2, "de"}, {3, "tr"}, {4, "xx"}};
    for (const auto &flag : flags)
        EXPECT_TRUE(SameImage(list->itemIcon(flag.index).pixmap(kFlagSize),
                              FlagImage(QString::fromLatin1(flag.image))))
            << flag.image;
    EXPECT_FALSE(SameImage(FlagImage("de"), FlagImage("xx")));

    QPlainTextEdit *translators = window->translatorsBox();
    EXPECT_TRUE(translators->isReadOnly());
    // The German entry is selected at opening, so its cleaned translator list is what shows first.
    EXPECT_EQ(translators->toPlainText(), "Anna Arndt\nBernd");
    const struct {
        int index;
        const char *shown;
    } entries[] = {
        {0, "Brenlow"},            // English: the maker
        {3, "Ceren"},              //
        {4, "INFO:Translated By"}, // a file without the entry
    };
    // Changing the current entry alone refreshes the translators box; no button is pressed.
    for (const auto &entry : entries) {
        list->setCurrentIndex(entry.index);
        EXPECT_EQ(translators->toPlainText(), entry.shown) << entry.index;
    }
    // The read-only box is still expected to offer Copy and Select All, collected from every QMenu
    // under it.
    QStringList menuItems;
    for (QMenu *menu : translators->findChildren<QMenu *>())
        for (QAction *item : menu->actions())
            menuItems.append(item->text());
    EXPECT_TRUE(menuItems.contains("Copy") && menuItems.contains("Select All"))
        << menuItems.join(", ").toStdString();

    // Emitting "#" still opens the fixed contribute address, so the href passed in is not what
    // gets opened.
    window->contributeLink()->linkActivated("#");
    EXPECT_EQ(l.f.log->openedUrls,
              QList<QUrl>{QUrl("https://www.brenlow.com/pagewarden/translate/")});
}

TEST(LanguageWindow, OkWithTheLanguageAtOpeningOrEscChangesNothing)
{
    LanguageFixture l;
    // Both runs share one fixture and main window, and each opens a new dialog. The second run
    // therefore also checks that the first left nothing behind.
    for (bool escape : {false, true}) {
        QPointer<TTranslateForm> window = l.openWindow();
        ASSERT_TRUE(window);
        if (escape) {
            // Turkish is chosen before Esc so the run shows that Esc discards a changed choice,
            // not only an unchanged one.
            window->languageList()->setCurrentIndex(3);
            QTest::keyClick(window->languageList(), Qt::Key_Escape);
        } else {
            window->okButton()->click();
        }
        // The QPointer turns null if the dialog is deleted on closing, so either a deleted or a
        // hidden dialog passes.
        EXPECT_FALSE(window && window->isVisible()) << (escape ? "Esc" : "OK");
        EXPECT_TRUE(l.f.log->confirmations.isEmpty());
        EXPECT_TRUE(l.f.log->instances.empty());
        EXPECT_EQ(StoredSetting(l.f.settingsFile(), "LanguageFile"), "German.lang.txt");
        EXPECT_TRUE(l.f.window().isVisible());
    }
}

TEST(LanguageWindow, AnotherLanguageRestartsAfterTheSettingIsWritten)
{
    const struct {
        int index;
        const char *stored;
    } cases[] = {{3, "Turkish.lang.txt"}, {0, "English.lang.txt"}};
    for (const auto &c : cases) {
        // A fresh fixture per case resets the stored setting to German.
        LanguageFixture l;
        QPointer<TTranslateForm> window = l.openWindow();
        ASSERT_TRUE(window);
        window->languageList()->setCurrentIndex(c.index);

        // "No" keeps the window open and the setting as it was.
        l.f.log->confirmAnswer = false;
        window->okButton()->click();
        EXPECT_EQ(l.f.log->confirmations, QStringList{"Confirmation: Neu starten?"});
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(StoredSetting(l.f.settingsFile(), "LanguageFile"), "German.lang.txt");

        QString settingWhenStarted;
        // Reads the setting at the moment the new instance starts. This proves the write comes
        // before the start, not after.
        l.f.log->onInstanceStarted = [&] {
            settingWhenStarted = StoredSetting(l.f.settingsFile(), "LanguageFile");
        };
        l.f.log->confirmAnswer = true;
        window->okButton()->click();
        ASSERT_EQ(l.f.log->instances.size(), 1u);
        // The new instance is started with an empty argument list.
        EXPECT_EQ(l.f.log->instances[0], QStringList()) << "a plain start";
        EXPECT_EQ(settingWhenStarted, c.stored) << "the new instance reads the new setting";
        EXPECT_FALSE(l.f.window().isVisible()) << "the program ends";
    }
}

TEST(LanguageWindow, ARestartThatCannotStartKeepsTheProgramRunningAndSaysSo)
{
    LanguageFixture l;
    QPointer<TTranslateForm> window = l.openWindow();
    ASSERT_TRUE(window);
    window->languageList()->setCurrentIndex(3);
    l.f.log->confirmAnswer = true;
    // The start fails after "Yes": the setting is still written, one message mentions the next
    // start, and the main window stays open.
    l.f.log->startInstanceAnswer = false;
    window->okButton()->click();
    EXPECT_EQ(StoredSetting(l.f.settingsFile(), "LanguageFile"), "Turkish.lang.txt");
    ASSERT_EQ(l.f.log->messages.size(), 1u);
    EXPECT_TRUE(l.f.log->messages[0].text.contains("next start"));
    EXPECT_TRUE(l.f.window().isVisible()) << "not ended without a new instance";
}
