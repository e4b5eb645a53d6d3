// Menu commands of the window that start further instances, save the project, take dropped
// files, and the Start button's menu acting on the URL box or on the selected link.
#include "list_menus.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "session/crawl_session.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Joins a name onto the fixture's temporary settings folder, so project files written by a test
// land in a folder that QTemporaryDir removes with the fixture.
QString PathIn(const WindowFixture &f, const QString &name)
{
    return QDir(f.settingsFolder()).filePath(name);
}

} // namespace

// New Project is triggered with no file answer and Load Project with one; both reach
// RecordingDesktop::startInstance, which appends the argument list to log->instances, so entry 0
// is empty and entry 1 holds the chosen path.
TEST(WindowCommands, NewAndLoadedProjectsOpenInFurtherInstances)
{
    WindowFixture f;
    TAppForm &w = f.open();
    w.menu().newProject->trigger();
    f.log->fileAnswers = {"/projects/my site.db"};
    w.menu().loadProject->trigger();
    ASSERT_EQ(f.log->instances.size(), 2u);
    EXPECT_TRUE(f.log->instances[0].isEmpty());
    // The path contains a space, so this checks that it is passed whole as one list element and
    // not split.
    EXPECT_EQ(f.log->instances[1], QStringList{"/projects/my site.db"}) << "one argument";
    EXPECT_EQ(f.log->fileDialogs.back().filters, "Project File (*.db)");
    // save false means the load dialog was opened as an open dialog, not a save dialog.
    EXPECT_FALSE(f.log->fileDialogs.back().save);

    // With no answers queued, chooseFile returns an empty QString, which the window must treat as
    // a cancelled dialog.
    f.log->fileAnswers.clear();
    w.menu().loadProject->trigger();
    EXPECT_EQ(f.log->instances.size(), 2u) << "a cancelled dialog starts nothing";
}

TEST(WindowCommands, SaveProjectAsCopiesTheWorkingFileOrSaysThereIsNone)
{
    WindowFixture f;
    TAppForm &w = f.open();
    w.menu().saveProjectAs->trigger();
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages[0].text, "No database file was found!");
    EXPECT_EQ(f.log->messages[0].caption, "Warning");

    // Once the database location is switched to Memory, the same warning gains the location after
    // two "\r" characters.
    w.menu().databaseMemory->trigger();
    w.menu().saveProjectAs->trigger();
    EXPECT_EQ(f.log->messages.back().text,
              "No database file was found!\r\rDatabase Location: Memory");

    // A loaded project is file-backed whatever the setting.
    ProjectFile project;
    project.page("http://site.test/", "Home");
    QString error;
    ASSERT_TRUE(project.save(PathIn(f, "in.db"), &error));
    // open() closes the current window first, so the next window starts with this project file on
    // its command line.
    f.environment.commandLine = PathIn(f, "in.db");
    TAppForm &loaded = f.open();
    // Saving before the load finishes could race the refresh, so the test waits for the controller
    // to go idle.
    ASSERT_TRUE(WaitUntil([&] { return !loaded.refreshController()->isBusy(); }));
    // The answer has no extension; the check below expects the window to write copy.db.
    f.log->fileAnswers = {PathIn(f, "copy")};
    loaded.menu().saveProjectAs->trigger();
    EXPECT_TRUE(QFile::exists(PathIn(f, "copy.db"))) << "the default extension is added";
}

// The drag-enter event must be accepted, or the window would not take the drop that follows; of
// the two dropped files only the last one's path stays in the URL box.
TEST(WindowCommands, DroppedFilesGoIntoTheUrlBoxTheLastOneStays)
{
    WindowFixture f;
    TAppForm &w = f.open();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/one.html"), QUrl::fromLocalFile("/tmp/two.html")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    EXPECT_EQ(w.urlRow()->urlText(), "/tmp/two.html");
}

TEST(WindowCommands, StartMenuActsOnTheUrlBoxOrOnTheSelectedLink)
{
    WindowFixture f;
    ProjectFile project;
    project.page("http://site.test/", "Home").link("http://site.test/", "http://other.test/x", "X");
    QString error;
    ASSERT_TRUE(project.save(PathIn(f, "p.db"), &error));
    f.environment.commandLine = PathIn(f, "p.db");
    TAppForm &w = f.open();
    ASSERT_TRUE(WaitUntil([&] {
        return w.tabs()->list(ResultTab::Links)->model()->rowCount() == 1 &&
               !w.refreshController()->isBusy();
    }));
    UrlRow *row = w.urlRow();
    ListMenus *menus = w.listMenus();

    // With no list selected, the Copy and Go To items act on the typed URL box text.
    row->setUrlText("http://typed.test/");
    row->copyUrlItem()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "http://typed.test/");
    row->goToUrlItem()->trigger();
    // value(0) yields an empty QUrl when nothing was opened, so a miss fails this comparison and
    // does not read out of range.
    EXPECT_EQ(f.log->openedUrls.value(0), QUrl("http://typed.test/"));

    // On the Links list the same menu acts on the selected link.
    w.tabs()->list(ResultTab::Links)->selectRow(0);
    // The zero-delay timer fires inside the event loop that runs while the popup is open; it
    // checks the source and target, starts from the selected link and closes the menu so
    // openLinksMenu returns.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(menus->popupSource(), ListMenus::PopupSource::List);
        EXPECT_EQ(menus->startMenuTarget(), "http://other.test/x");
        row->startItem()->trigger();
        row->startMenu()->close();
    });
    menus->openLinksMenu(QPoint(20, 20));
    // The source falls back to Button after the popup closes, so later uses of the Start menu act
    // on the URL box again.
    EXPECT_EQ(menus->popupSource(), ListMenus::PopupSource::Button) << "back after the menu";
    ASSERT_EQ(f.log->instances.size(), 1u);
    EXPECT_EQ(f.log->instances[0], QStringList{"http://other.test/x"});
}

TEST(WindowCommands, AboutNamesTheVersionAndTheLibraries)
{
    WindowFixture f;
    TAppForm &w = f.open();
    w.menu().about->trigger();
    ASSERT_EQ(f.log->messages.size(), 1u);
    // The first line must name the product and the built version; each library prefix below must
    // begin at least one line.
    const QStringList lines = f.log->messages[0].text.split(u'\n');
    EXPECT_EQ(lines.value(0), "Brenlow - Pagewarden " PAGEWARDEN_VERSION);
    // Each prefix fixes only the major version, so any minor or patch release of a library still
    // matches.
    const QStringList libraries = {"Qt 6.", "libcurl ", "SQLite 3.", "libxml2 2."};
    for (const QString &library : libraries)
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString &line) { return line.startsWith(library); }))
            << library.toStdString() << " in " << f.log->messages[0].text.toStdString();
}
