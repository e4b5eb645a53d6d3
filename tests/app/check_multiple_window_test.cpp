// File > "Check Multiple Websites...": the window's lines become further instances of the
// program, one argument each; the recording desktop starts no process, so no test reaches the
// public sites of the default lines.
#include "check_multiple_window.h"
#include "main_menu.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// The window the menu item opened, found among the main window's children.
TFormCheckMultiple *OpenFromMenu(TAppForm &w)
{
    // Counts the windows before and after the trigger. Only one new window is returned; any other
    // count gives null.
    const int before = int(w.findChildren<TFormCheckMultiple *>().size());
    w.menu().checkMultipleWebsites->trigger();
    const QList<TFormCheckMultiple *> windows = w.findChildren<TFormCheckMultiple *>();
    return windows.size() == before + 1 ? windows.last() : nullptr;
}

// Lets the deferred deletion of a closed window run.
bool Deleted(const QPointer<TFormCheckMultiple> &window)
{
    return WaitUntil(
        [&] {
            // Closed windows wait for a DeferredDelete event, so posted ones are sent on each
            // poll. The wait gives up after 2000 ms.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        },
        2000);
}

} // namespace

TEST(CheckMultipleWindow, OpensFromTheFileMenuWithTheDefaultLinesAndStartsOneInstancePerLine)
{
    WindowFixture f;
    TAppForm &w = f.open();
    ASSERT_TRUE(w.menu().checkMultipleWebsites->isEnabled());
    QPointer<TFormCheckMultiple> window = OpenFromMenu(w);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal()) << "the main window stays usable";
    EXPECT_EQ(window->windowTitle(), "Check Multiple Websites");
    EXPECT_EQ(window->okButton()->text(), "OK");
    EXPECT_EQ(window->cancelButton()->text(), "Cancel");

    const QStringList defaults = TFormCheckMultiple::defaultLines();
    // Exactly three default lines, each an https address, and each becomes one instance.
    ASSERT_EQ(defaults.size(), 3);
    for (const QString &line : defaults)
        EXPECT_TRUE(line.startsWith("https://"))
            << "each line starts a crawl: " << line.toStdString();
    EXPECT_EQ(window->textBox()->toPlainText(), defaults.join('\n'));

    window->okButton()->click();
    // The recording desktop logs each instance's argument list instead of starting a process.
    ASSERT_EQ(f.log->instances.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.log->instances[size_t(i)], QStringList{defaults[i]});
    EXPECT_TRUE(Deleted(window)) << "OK closes the window";

    // A new window starts anew with the default lines, whatever the last one held.
    QPointer<TFormCheckMultiple> second = OpenFromMenu(w);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->textBox()->toPlainText(), defaults.join('\n'));
}

TEST(CheckMultipleWindow, EachLineThatHoldsAnythingIsOneArgumentAsTyped)
{
    // A line is skipped only when it holds nothing but whitespace. Any other line is passed whole,
    // with its spaces and tabs, as one argument.
    const struct {
        const char *name;
        QString text;
        QList<QStringList> instances;
    } cases[] = {
        {"blank lines and a last line break start nothing",
         "http://a.test/\n\n   \n\thttp://b.test/\n\n",
         {{"http://a.test/"}, {"\thttp://b.test/"}}},
        {"blanks inside and around a line stay in its one argument",
         "  http://a.test/x y  \n/projects/my  site.db",
         {{"  http://a.test/x y  "}, {"/projects/my  site.db"}}},
        {"no line at all", "", {}},
        {"only blank lines", " \n\n\t", {}},
    };
    WindowFixture f;
    TAppForm &w = f.open();
    for (const auto &c : cases) {
        f.log->instances.clear();
        QPointer<TFormCheckMultiple> window = OpenFromMenu(w);
        ASSERT_TRUE(window) << c.name;
        window->textBox()->setPlainText(c.text);
        window->okButton()->click();
        // instances is copied into a QList so it can be compared with the expected lists.
        EXPECT_EQ(QList<QStringList>(f.log->instances.begin(), f.log->instances.end()), c.instances)
            << c.name;
        EXPECT_TRUE(Deleted(window)) << c.name;
    }
}

TEST(CheckMultipleWindow, CancelAndEscCloseTheWindowAndStartNothing)
{
    WindowFixture f;
    TAppForm &w = f.open();

    QPointer<TFormCheckMultiple> window = OpenFromMenu(w);
    ASSERT_TRUE(window);
    window->cancelButton()->click();
    EXPECT_TRUE(Deleted(window));

    // After Cancel the menu opens a fresh window. Esc is sent to the text box itself, and it must
    // still close the window.
    window = OpenFromMenu(w);
    ASSERT_TRUE(window);
    window->activateWindow();
    window->textBox()->setFocus();
    QTest::keyClick(window->textBox(), Qt::Key_Escape);
    EXPECT_TRUE(Deleted(window)) << "Esc in the text box closes the window";

    // Neither Cancel nor Esc started any instance.
    EXPECT_TRUE(f.log->instances.empty());
}

TEST(CheckMultipleWindow, CaptionsComeFromTheChosenLanguageFile)
{
    WindowFixture f;
    QFile settings(f.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The language file name comes from the settings and its folder from the environment. Both are
    // set before the window opens, so its captions load in Spanish.
    settings.write("[Settings]\r\nLanguageFile=Spanish.lang.txt\r\n");
    settings.close();
    f.environment.languageFolder = QStringLiteral(PW_BIN_DIR "/Languages");
    TAppForm &w = f.open();
    TFormCheckMultiple *window = OpenFromMenu(w);
    ASSERT_TRUE(window);
    EXPECT_EQ(w.menu().checkMultipleWebsites->text(), "Comprobar varios sitios web...");
    EXPECT_EQ(window->windowTitle(), "Comprobar varios sitios web");
    EXPECT_EQ(window->okButton()->text(), "Aceptar");
    EXPECT_EQ(window->cancelButton()->text(), "Cancelar");
}
