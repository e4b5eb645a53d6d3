// File > Compare With Project...: the open project against an earlier one, shown by kind and
// exported as CSV.
#include "compare_window.h"
#include "models/detail_rows_model.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "test_files.h"
#include "window_fixture.h"

#include <QAction>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Drives File > Compare With Project... through the fixture's main window. Each test saves an
// earlier project with ProjectFile, then opens a newer one from the command line and waits until
// the store is open and the refresh has finished. It then queues the compare dialog's answer in
// the fixture's log, triggers the menu action and waits for the CompareWindow to load. The kind
// list holds one "label|count" row per CompareKind, in enum order. The rows model holds the
// changes of whichever kind is selected.
class CompareWindowTest : public ::testing::Test
{
  protected:
    // Every project and export file the tests write lands in the fixture's settings folder, so
    // paths built here are also the paths the assertions read back.
    QString path(const QString &name) const { return QDir(f.settingsFolder()).filePath(name); }

    void saveProject(const ProjectFile &project, const QString &name)
    {
        // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on
        // after a failed save; the error text explains it.
        QString error;
        ASSERT_TRUE(project.save(path(name), &error)) << error.toStdString();
    }

    // The window with the new project loaded and refreshed.
    TAppForm &openNewProject()
    {
        // Against the earlier project of the first test, /a has a new title and /new is a new 404
        // page linked from the home page.
        ProjectFile now;
        now.page("http://site.test/", "Home", "200", 0)
            .page("http://site.test/a", "A renamed", "200", 1)
            .page("http://site.test/new", "", "404", 1)
            .link("http://site.test/", "http://site.test/a", "A")
            .link("http://site.test/", "http://site.test/new", "New");
        saveProject(now, "now.db");
        // Set before f.open() so the window loads this file as it starts.
        f.environment.commandLine = path("now.db");
        TAppForm &w = f.open();
        // Both conditions are needed: the store can be open while the refresh of the lists is
        // still busy. EXPECT is used because the helper must return a reference.
        EXPECT_TRUE(
            WaitUntil([&] { return w.store().isOpen() && !w.refreshController()->isBusy(); }));
        return w;
    }

    CompareWindow *compare(TAppForm &w, const QString &oldFile)
    {
        // The answer is queued before the trigger, because the file dialog the action opens takes
        // its answer from this list.
        f.log->fileAnswers = QStringList{oldFile};
        w.menu().compareWithProject->trigger();
        // Null when the action opened no window, as with no project or a cancelled dialog; only an
        // existing window is waited for.
        auto *window = w.findChild<CompareWindow *>();
        if (window) {
            EXPECT_TRUE(WaitUntil([&] { return window->loaded(); }));
        }
        return window;
    }

    WindowFixture f;
};

QStringList Rows(const DetailRowsModel *model)
{
    QStringList out;
    for (const QStringList &row : model->rows())
        out << row.join('|');
    return out;
}

} // namespace

TEST_F(CompareWindowTest, ShowsCountsPerKindAndTheRowsOfTheKindSelected)
{
    // Only this project has /gone, and /a still has its old title "A".
    ProjectFile before;
    before.page("http://site.test/", "Home", "200", 0)
        .page("http://site.test/a", "A", "200", 1)
        .page("http://site.test/gone", "Gone", "200", 1)
        .link("http://site.test/", "http://site.test/a", "A")
        .link("http://site.test/", "http://site.test/gone", "Gone");
    saveProject(before, "before.db");
    TAppForm &w = openNewProject();
    CompareWindow *window = compare(w, path("before.db"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->errorText().isEmpty()) << window->errorText().toStdString();

    // Indexed by CompareKind, so each expected string sits at its kind's position.
    const QStringList kinds = Rows(window->kindRows());
    ASSERT_EQ(kinds.size(), kCompareKindCount);
    EXPECT_EQ(kinds[int(CompareKind::PageAdded)], "Pages added|1");
    EXPECT_EQ(kinds[int(CompareKind::PageRemoved)], "Pages removed|1");
    EXPECT_EQ(kinds[int(CompareKind::TitleChanged)], "Titles changed|1");
    EXPECT_EQ(kinds[int(CompareKind::BrokenLinkNew)], "New links to 4xx/5xx pages|1");
    EXPECT_EQ(kinds[int(CompareKind::StatusChanged)], "Status codes changed|0");

    // The first kind with rows is shown at once.
    EXPECT_EQ(window->kindList()->selectedRow(), int(CompareKind::PageAdded));
    EXPECT_EQ(Rows(window->rows()), QStringList{"http://site.test/new||404|"});
    // Selecting a row in the kind list and calling showKind both switch the rows model, and the
    // selection follows showKind, as checked afterwards.
    window->kindList()->selectRow(int(CompareKind::TitleChanged));
    EXPECT_EQ(Rows(window->rows()), QStringList{"http://site.test/a|A|A renamed|"});
    window->showKind(CompareKind::BrokenLinkNew);
    EXPECT_EQ(Rows(window->rows()), QStringList{"http://site.test/||404|http://site.test/new"});
    EXPECT_EQ(window->kindList()->selectedRow(), int(CompareKind::BrokenLinkNew));

    // Export to File... writes every row, of every kind.
    f.log->fileAnswers = QStringList{path("changes")};
    ASSERT_TRUE(window->exportButton()->isEnabled());
    window->exportButton()->click();
    // The answer "changes" has no extension, so the file is read as changes.csv. Its bytes must
    // equal CompareCsvBytes over all result rows, using the locale's list separator.
    EXPECT_EQ(FileBytes(path("changes.csv")),
              CompareCsvBytes(window->result().rows, ListSeparatorFor(QLocale())));
    EXPECT_TRUE(
        FileBytes(path("changes.csv")).contains("title-changed,http://site.test/a,A,A renamed,"));
    EXPECT_TRUE(f.log->messages.empty()) << f.log->messageTexts().join('\n').toStdString();
    window->close();
}

TEST_F(CompareWindowTest, WhatCannotBeComparedIsSaid)
{
    // No project open yet.
    TAppForm &empty = f.open();
    f.log->fileAnswers = QStringList{path("before.db")};
    empty.menu().compareWithProject->trigger();
    EXPECT_EQ(empty.findChild<CompareWindow *>(), nullptr);
    // Exactly one message and no window: the dialog answer queued above is never asked for.
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_TRUE(f.log->messages[0].text.startsWith("There is no project to compare."));
    // Cleared so the final check sees only messages raised after this point.
    f.log->messages.clear();

    TAppForm &w = openNewProject();
    // A cancelled dialog opens nothing.
    f.log->fileAnswers = QStringList{QString()};
    w.menu().compareWithProject->trigger();
    EXPECT_EQ(w.findChild<CompareWindow *>(), nullptr);

    // A file that is no project: the window says why and exports nothing.
    QFile notes(path("notes.db"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("just some notes, long enough to be read as a file header");
    notes.close();
    // The text written above is not a database, so opening it as a project fails inside the
    // window.
    CompareWindow *window = compare(w, path("notes.db"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->errorText().startsWith("cannot open project " + path("notes.db")))
        << window->errorText().toStdString();
    // A window holding an error offers no export. The error stays in the window text and is not
    // logged as a message.
    EXPECT_FALSE(window->exportButton()->isEnabled());
    EXPECT_TRUE(f.log->messages.empty());
}
