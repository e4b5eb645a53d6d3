// Captions, column titles and messages of the window come from the language file.
#include "models/internal_urls_model.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "test_files.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

TEST(TranslationWindow, CaptionsAndMessagesComeFromTheChosenLanguageFile)
{
    WindowFixture f;
    const QString languages = QDir(f.settingsFolder()).filePath("lang");
    QDir().mkpath(languages);
    // The file starts with a UTF-8 byte order mark and a line that is no {English}translation
    // pair, and {Copy} has an empty translation; the other lines must still be read.
    WriteFile(QDir(languages).filePath("Test.lang.txt"),
              "\xEF\xBB\xBF"
              "Comment line\r\n"
              "{File}Datei\r\n"
              "{Start}Los\r\n"
              "{Internal URLs}Interne URLs\r\n"
              "{Depth}Tiefe\r\n"
              "{Show Options}Optionen\r\n"
              "{Warning}Warnung\r\n"
              "{Please enter the URL!}Bitte eine URL eingeben!\r\n"
              "{Copy}\r\n");
    WriteFile(f.settingsFile(), "[Settings]\r\nLanguageFile=Test.lang.txt\r\n");
    // Set before open(), which builds the window with this folder.
    f.environment.languageFolder = languages;
    TAppForm &w = f.open();

    EXPECT_EQ(w.menuBar()->actions().at(0)->text(), "Datei");
    EXPECT_EQ(w.menuBar()->actions().at(1)->text(), "Tools") << "no line: English";
    EXPECT_EQ(w.urlRow()->startButton()->text(), "Los");
    EXPECT_EQ(w.tabs()->tabText(int(ResultTab::InternalUrls)), "Interne URLs");
    // Column 1 of the Internal URLs model is Depth, so its title is translated too.
    EXPECT_EQ(w.tabs()->internalUrlsModel()->headerData(1, Qt::Horizontal).toString(), "Tiefe");

    // Only blanks: starting is refused with exactly one message, whose caption and text both come
    // from the file.
    w.urlRow()->setUrlText("   ");
    w.runControl()->startButtonClicked();
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages[0].caption, "Warnung");
    EXPECT_EQ(f.log->messages[0].text, "Bitte eine URL eingeben!");
    EXPECT_EQ(f.log->messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(w.urlRow()->urlText(), "") << "the trimmed text is written back";
    EXPECT_EQ(w.runControl()->state(), RunControl::State::Idle);
}

TEST(TranslationWindow, TheCodeTableChoosesTheFileWhenNoneIsSet)
{
    WindowFixture f;
    const QString languages = QDir(f.settingsFolder()).filePath("lang");
    QDir().mkpath(languages);
    // No LanguageFile is set; the table row names the file in lower case with blanks around the
    // comma, and German.lang.txt is still chosen for language id 1031.
    WriteFile(QDir(languages).filePath("German.lang.txt"), "{Links}Verweise\r\n");
    WriteFile(QDir(languages).filePath("LanguageCodes.csv"), "1031 , german.lang.txt\r\n");
    f.environment.languageFolder = languages;
    f.environment.uiLanguageId = 1031;
    TAppForm &w = f.open();
    EXPECT_EQ(w.tabs()->tabText(int(ResultTab::Links)), "Verweise");
}
