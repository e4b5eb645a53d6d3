// A program started with a project path shows that project without crawling.
#include "audit_pane.h"
#include "find_control.h"
#include "models/grouped_list_model.h"
#include "models/summary_model.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "session/crawl_session.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Saves a project file before each test and passes its path as the command line, so the window
// loads it when opened.
class LoadProject : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Arguments are URL, title, status and depth. The shop page is only queued, the last link
        // is external, and the home page carries one H1.
        ProjectFile project;
        project.page("http://site.test/", "Home", "200", 0)
            .page("http://site.test/blog/a", "Post", "200", 1)
            .page("http://site.test/blog/b", "Post", "404", 1)
            .queuedPage("http://site.test/shop/c", 2)
            .link("http://site.test/", "http://site.test/blog/a", "Read")
            .link("http://site.test/", "http://site.test/blog/b", "Read")
            .link("http://site.test/blog/a", "http://site.test/blog/b", "Next")
            .link("http://site.test/blog/a", "http://other.test/", "Elsewhere", "External")
            .tag("http://site.test/", "H1", "Welcome");
        QString error;
        ASSERT_TRUE(project.save(path(), &error)) << error.toStdString();
        f.environment.commandLine = path();
    }
    // The file name contains a space, so the whole path must arrive as one command-line argument.
    QString path() const { return QDir(f.settingsFolder()).filePath("saved project.db"); }

    // Opens the window and waits for the load's refresh.
    TAppForm &openLoaded()
    {
        // Loading continues after open() returns. The wait ends once summary cell (1,1) is no
        // longer "0" and the refresh controller is idle.
        TAppForm &w = f.open();
        EXPECT_TRUE(WaitUntil([&] {
            return w.tabs()->summaryModel()->index(1, 1).data().toString() != "0" &&
                   !w.refreshController()->isBusy();
        }));
        return w;
    }

    WindowFixture f;
};

QString Cell(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

} // namespace

TEST_F(LoadProject, ListsThePagesAndRefreshesTheTabs)
{
    TAppForm &w = openLoaded();
    ResultTabs *tabs = w.tabs();

    // Loading a project leaves the run control idle; no crawl starts.
    EXPECT_EQ(w.runControl()->state(), RunControl::State::Idle) << "no crawl";
    EXPECT_EQ(w.urlRow()->urlText(), "http://site.test/");
    EXPECT_EQ(w.windowTitle(), "Brenlow - Pagewarden - " + f.environment.commandLine)
        << "the project, not the working file; nothing unsaved";

    const QAbstractItemModel *pages = tabs->list(ResultTab::InternalUrls)->model();
    // The queued page is counted among the four rows but has an empty status.
    ASSERT_EQ(pages->rowCount(), 4);
    EXPECT_EQ(Cell(pages, 2, 0), "http://site.test/blog/b");
    EXPECT_EQ(Cell(pages, 2, 3), "404");
    EXPECT_EQ(Cell(pages, 3, 3), "") << "queued, never fetched";

    // The first folders of the loaded pages, as the crawl admitted them.
    const QAbstractItemModel *categories = tabs->list(ResultTab::Categories)->model();
    // Categories come from the first path folder: blog and shop, the latter from the queued page.
    // The root page has none.
    ASSERT_EQ(categories->rowCount(), 2);
    EXPECT_EQ(Cell(categories, 0, 0), "blog");
    EXPECT_EQ(Cell(categories, 1, 0), "shop");

    const QAbstractItemModel *links = tabs->list(ResultTab::Links)->model();
    ASSERT_EQ(links->rowCount(), 3);
    EXPECT_EQ(Cell(links, 0, 0), "http://site.test/blog/b");
    // blog/b is linked from the home page and from blog/a, so its count is 2.
    EXPECT_EQ(Cell(links, 0, 2), "2");

    const GroupedListModel *titles = tabs->groupedModel(ResultTab::Titles);
    ASSERT_EQ(titles->rowCount(), 3);
    EXPECT_EQ(Cell(titles, 0, 0), "Post");
    // "Post" is the title of two pages, so its group counts 2.
    EXPECT_EQ(Cell(titles, 0, 1), "2");
    EXPECT_EQ(tabs->groupedModel(ResultTab::H1)->rowCount(), 1);

    const QAbstractItemModel *summary = tabs->summaryModel();
    EXPECT_EQ(Cell(summary, 0, 1), "4");
    EXPECT_EQ(Cell(summary, 1, 1), "3");
    EXPECT_FALSE(tabs->auditPane()->lines().empty()) << "the 404 page is a finding";
    EXPECT_TRUE(tabs->exportReportButton()->isEnabled()) << "a loaded project can be reported on";
}

TEST_F(LoadProject, AMissingFileEndsWithAnErrorNamingIt)
{
    const QString missing = QDir(f.settingsFolder()).filePath("missing.db");
    f.environment.commandLine = missing;
    TAppForm &w = f.open();
    // A missing file produces exactly one error message, giving the path and the system error
    // text, and leaves the page list empty.
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages.front().icon, MessageIcon::Error);
    EXPECT_EQ(f.log->messages.front().text,
              "cannot open project " + missing + ": No such file or directory");
    EXPECT_EQ(w.tabs()->list(ResultTab::InternalUrls)->model()->rowCount(), 0);
}

TEST_F(LoadProject, FindGoesDownTheCurrentListWithoutWrapping)
{
    TAppForm &w = openLoaded();
    ResultTabs *tabs = w.tabs();
    FindControl *find = w.find();

    tabs->setCurrentIndex(int(ResultTab::InternalUrls));
    ReportList *pages = tabs->list(ResultTab::InternalUrls);
    find->find("BLOG");
    EXPECT_EQ(pages->selectedRow(), 1) << "case is ignored";
    find->find("blog");
    EXPECT_EQ(pages->selectedRow(), 2) << "from the row after the selected one";
    find->find("blog");
    // Searching starts after the selected row. Row 3 (shop) has no match and there is no wrap, so
    // "Text not found!" is shown and the selection goes back to row 0.
    EXPECT_EQ(pages->selectedRow(), 0) << "nothing below: not found, back to the first row";
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages.back().caption, "Find");
    EXPECT_EQ(f.log->messages.back().text, "Text not found!");

    // A text that only the first row holds, searched with the first row selected.
    tabs->setCurrentIndex(int(ResultTab::Titles));
    ReportList *titles = tabs->list(ResultTab::Titles);
    find->find("post");
    ASSERT_EQ(titles->selectedRow(), 0);
    // Row 0 is the only "Post" row and searching starts below it, so a second message follows and
    // the selection stays on row 0.
    find->find("post");
    EXPECT_EQ(f.log->messages.size(), 2u);
    EXPECT_EQ(titles->selectedRow(), 0);

    // F3 repeats the last text; on the audit tab Find does nothing.
    tabs->setCurrentIndex(int(ResultTab::Audit));
    // On the audit tab a repeated search adds no message.
    find->findNext();
    EXPECT_EQ(f.log->messages.size(), 2u);
}

TEST_F(LoadProject, F3FindsNextInTheWindowAndInTheFindDialog)
{
    TAppForm &w = openLoaded();
    w.tabs()->setCurrentIndex(int(ResultTab::InternalUrls));
    ReportList *pages = w.tabs()->list(ResultTab::InternalUrls);
    // Activation is asynchronous, so the test waits before sending keys meant for the window's
    // shortcuts.
    w.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &w; }));

    // No text yet: F3 opens the dialog, which takes the focus.
    QTest::keyClick(&w, Qt::Key_F3);
    FindDialog *dialog = w.find()->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == dialog; }));
    const int before = pages->selectedRow();
    // F3 on an empty text box neither moves the selection nor shows a message.
    QTest::keyClick(dialog->textBox(), Qt::Key_F3);
    EXPECT_EQ(pages->selectedRow(), before) << "an empty box searches nothing";

    QTest::keyClicks(dialog->textBox(), "blog");
    QTest::keyClick(dialog->textBox(), Qt::Key_F3);
    EXPECT_EQ(pages->selectedRow(), 1);
    // Each F3 in the dialog continues from the current selection, row 1 then row 2. The dialog
    // stays open and no message appears.
    QTest::keyClick(dialog->textBox(), Qt::Key_F3);
    EXPECT_EQ(pages->selectedRow(), 2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(f.log->messages.empty());

    // Back in the window, F3 repeats the dialog's text: nothing below, so back to the top.
    w.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &w; }));
    // The window's F3 reuses "blog" from row 2. With nothing below, exactly one "Text not found!"
    // is shown and row 0 is selected.
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(pages->selectedRow(), 0);
    EXPECT_EQ(f.log->messageTexts(), QStringList{"Text not found!"});
}
