// The panes beside the result lists, the two info windows and the copy menus, on a saved
// project opened in the window.
#include "detail_control.h"
#include "detail_panes.h"
#include "link_rows_window.h"
#include "list_menus.h"
#include "models/detail_rows_model.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Opens one saved project of three pages and checks what the panes beside the result lists, the
// Links info windows and the context-menu copy items show for a selection. The titles, headings
// and links are chosen so entries repeat. Look-ups finish later, so each test first waits with
// WaitUntil for a visible sign (a count label, a heading, a loaded flag) and only then reads the
// rows. Copy goes through the real context menus found as child QMenus of a list. The fixture's
// logged messages must stay empty, except in the one test that makes a look-up fail.
const QString kA = "http://site.test/a";
// kA and kB share the title "It's here", so that title's entry lists two pages.
const QString kB = "http://site.test/b";
const QString kC = "http://site.test/c";

class DetailPanes : public ::testing::Test
{
  protected:
    TAppForm &openProject()
    {
        ProjectFile project;
        project.page(kA, "It's here").page(kB, "It's here").page(kC, "Third");
        // kA gets three H1 and one H2, kB none, and kC one H2; the PagePane counts depend on this.
        project.tag(kA, "H1", "One").tag(kA, "H1", "Two").tag(kA, "H1", "Three");
        project.tag(kA, "H2", "Sub").tag(kC, "H2", "It's a heading");
        // The kA→kB link is added twice and kept twice. Together with kC→kB, that makes three
        // "Next" links to kB.
        project.link(kA, kB, "Next").link(kA, kB, "Next").link(kA, "http://x.test/", "Out");
        project.link(kB, kA, "Back").link(kC, kB, "Next");
        const QString path = QDir(f.settingsFolder()).filePath("p.db");
        QString error;
        EXPECT_TRUE(project.save(path, &error)) << error.toStdString();
        f.environment.commandLine = path;
        TAppForm &w = f.open();
        // Three Links rows are the distinct targets kB, x.test and kA. Waiting for them, and for
        // the refresh to end, means the lists are filled.
        EXPECT_TRUE(WaitUntil([&] {
            return w.tabs()->list(ResultTab::Links)->model()->rowCount() == 3 &&
                   !w.refreshController()->isBusy();
        }));
        return w;
    }

    // The row of a list whose first column reads text.
    static int RowOf(ReportList *list, const QString &text)
    {
        // Matches column 0 exactly.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString() == text)
                return row;
        // On a miss it records a failure and returns row 0, so the test continues on a valid row
        // instead of crashing.
        ADD_FAILURE() << "no row " << text.toStdString();
        return 0;
    }

    static std::vector<QStringList> Rows(const DetailRowsModel *model) { return model->rows(); }

    // Runs the copy item of a list's context menu and returns what it put on the clipboard.
    static QString Copy(ReportList *list, int row, const QString &item)
    {
        // Cleared first, so an item that copies nothing returns empty text rather than an earlier
        // copy.
        QApplication::clipboard()->clear();
        // The menu items act on the selected row, so the row is selected before any item is
        // triggered.
        list->selectRow(row);
        // The first action anywhere in the list's child menus whose text matches exactly is
        // triggered.
        for (QMenu *menu : list->findChildren<QMenu *>())
            for (QAction *action : menu->actions())
                if (action->text() == item) {
                    action->trigger();
                    return QApplication::clipboard()->text();
                }
        ADD_FAILURE() << "no menu item " << item.toStdString();
        return {};
    }

    WindowFixture f;
};

} // namespace

TEST_F(DetailPanes, PagePaneFollowsMouseAndKeyboard)
{
    TAppForm &w = openProject();
    ReportList *pages = w.tabs()->list(ResultTab::InternalUrls);
    PagePane *pane = w.tabs()->pagePane();
    w.tabs()->setCurrentIndex(int(ResultTab::InternalUrls));

    // The click goes through the viewport at the row's centre, so it tests the mouse path rather
    // than selectRow.
    const QRect first = pages->visualRect(pages->model()->index(RowOf(pages, kA), 0));
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, first.center());
    // The H1 count turning to "3" shows that kA's look-up has finished, so the other fields can be
    // read.
    ASSERT_TRUE(WaitUntil([&] { return pane->h1Count()->text() == "3"; }));
    EXPECT_EQ(pane->titleBox()->toPlainText(), "It's here");
    // "It's here" is nine characters, hence "Length: 9".
    EXPECT_EQ(pane->titleLength()->text(), "Length: 9");
    EXPECT_EQ(pane->h1Box()->toPlainText().split(u'\n'), QStringList({"One", "Two", "Three"}));
    EXPECT_EQ(pane->h2Count()->text(), "1");

    // The next page by keyboard has no H1: an empty box and "0".
    pages->setFocus();
    // The row below is the other page titled "It's here", which has no H1 and no H2.
    QTest::keyClick(pages, Qt::Key_Down);
    ASSERT_TRUE(WaitUntil([&] { return pane->h1Count()->text() == "0"; }));
    EXPECT_TRUE(pane->h1Box()->toPlainText().isEmpty());
    EXPECT_EQ(pane->titleBox()->toPlainText(), "It's here");
    EXPECT_EQ(pane->h2Count()->text(), "0");
    EXPECT_TRUE(f.log->messages.empty());

    EXPECT_EQ(Copy(pages, RowOf(pages, kC), "Copy URL"), kC);
}

TEST_F(DetailPanes, EntryPanesListThePagesBehindTheSelectedEntry)
{
    TAppForm &w = openProject();
    ResultTabs *tabs = w.tabs();
    const struct {
        ResultTab tab;
        QString entry;
        std::vector<QStringList> rows;
    } cases[] = {
        {ResultTab::Titles, "It's here", {{kA}, {kB}}},
        {ResultTab::H2, "It's a heading", {{kC}}},
        {ResultTab::Links,
         kB,
         {{kA, "Next", "dofollow"}, {kA, "Next", "dofollow"}, {kC, "Next", "dofollow"}}},
        {ResultTab::Anchors, "Next", {{kB, "3"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.tab));
        ReportList *list = tabs->list(c.tab);
        EntryPane *pane = tabs->entryPane(c.tab);
        list->selectRow(RowOf(list, c.entry));
        // The heading changes to the entry only when the look-up is done, so the rows are read
        // after that.
        ASSERT_TRUE(WaitUntil([&] { return pane->heading()->text() == c.entry; }));
        EXPECT_EQ(Rows(pane->rows()), c.rows);
        if (c.tab != ResultTab::Links) { // the Links list opens the Start button's menu
            EXPECT_EQ(Copy(list, RowOf(list, c.entry), "Copy"), c.entry);
        }
        // The first pane row's first cell is its URL, which is what Copy URL returns.
        EXPECT_EQ(Copy(pane->list(), 0, "Copy URL"), c.rows.front().front());
    }
    EntryPane *links = tabs->entryPane(ResultTab::Links);
    // In the Links pane, Copy Anchor Text returns the anchor column of the selected row.
    EXPECT_EQ(Copy(links->list(), 0, "Copy Anchor Text"), "Next");
    EXPECT_TRUE(f.log->messages.empty());
}

TEST_F(DetailPanes, InfoWindowsHoldTheirOwnRows)
{
    TAppForm &w = openProject();
    ReportList *pages = w.tabs()->list(ResultTab::InternalUrls);
    w.tabs()->setCurrentIndex(int(ResultTab::InternalUrls));
    const QRect row = pages->visualRect(pages->model()->index(RowOf(pages, kA), 0));

    // Each double click opens one more window; the same link twice is two rows.
    QTest::mousePress(pages->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(pages->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(pages->viewport(), Qt::LeftButton, {}, row.center());
    w.listMenus()->showLinksItem()->trigger();
    std::vector<LinkRowsWindow *> windows = w.details()->openWindows();
    ASSERT_EQ(windows.size(), 2u);
    for (LinkRowsWindow *window : windows) {
        ASSERT_TRUE(WaitUntil([&] { return window->loaded(); }));
        EXPECT_EQ(window->subject(), kA);
        EXPECT_EQ(window->windowTitle(), "Links");
        // Each window reads its own rows. The duplicate kA→kB link shows as two rows, so rows are
        // not merged.
        EXPECT_EQ(Rows(window->rows()),
                  (std::vector<QStringList>{{kB, "Next", "Internal", "dofollow"},
                                            {kB, "Next", "Internal", "dofollow"},
                                            {"http://x.test/", "Out", "Internal", "dofollow"}}));
    }
    EXPECT_EQ(Copy(windows[0]->list(), 2, "Copy Link"), "http://x.test/");
    EXPECT_EQ(Copy(windows[0]->list(), 2, "Copy Anchor Text"), "Out");
    windows[0]->close();
    // Closing takes effect later, so the test waits until the window leaves openWindows.
    ASSERT_TRUE(WaitUntil([&] { return w.details()->openWindows().size() == 1; }));

    // Source URL List from the Anchors list's menu.
    ReportList *anchors = w.tabs()->list(ResultTab::Anchors);
    anchors->selectRow(RowOf(anchors, "Next"));
    QAction *sources = nullptr;
    // If several actions match, the last one found is kept.
    for (QMenu *menu : anchors->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (action->text() == "Source URL List...")
                sources = action;
    ASSERT_NE(sources, nullptr);
    sources->trigger();
    windows = w.details()->openWindows();
    // Still two: the links window left open plus the new one, which is last in the list.
    ASSERT_EQ(windows.size(), 2u);
    LinkRowsWindow *anchorWindow = windows.back();
    ASSERT_TRUE(WaitUntil([&] { return anchorWindow->loaded(); }));
    EXPECT_EQ(anchorWindow->windowTitle(), "Source URL List");
    EXPECT_EQ(Rows(anchorWindow->rows()),
              (std::vector<QStringList>{{kA, kB, "Internal", "dofollow", "Next"},
                                        {kA, kB, "Internal", "dofollow", "Next"},
                                        {kC, kB, "Internal", "dofollow", "Next"}}));
    EXPECT_EQ(Copy(anchorWindow->list(), 2, "Copy Source URL"), kC);

    // Closing the main window with the info windows open closes them with it.
    f.close();
    EXPECT_TRUE(f.log->messages.empty());
}

TEST_F(DetailPanes, AFailedLookUpSaysWhyAndLeavesThePaneEmpty)
{
    TAppForm &w = openProject();
    ReportList *titles = w.tabs()->list(ResultTab::Titles);
    EntryPane *pane = w.tabs()->entryPane(ResultTab::Titles);
    titles->selectRow(RowOf(titles, "Third"));
    // "Third" belongs to kC only; one row proves look-ups work before the store is interrupted.
    ASSERT_TRUE(WaitUntil([&] { return pane->rows()->rowCount() == 1; }));

    w.session().store().interrupt(); // every later statement fails
    titles->selectRow(RowOf(titles, "It's here"));
    // The failure arrives later as a logged message, not as a return value.
    ASSERT_TRUE(WaitUntil([&] { return !f.log->messages.empty(); }));
    EXPECT_TRUE(f.log->messages.front().text.startsWith("Exception raised with message: "))
        << f.log->messages.front().text.toStdString();
    // The pane is emptied instead of keeping the rows from "Third".
    EXPECT_EQ(pane->rows()->rowCount(), 0);
}
