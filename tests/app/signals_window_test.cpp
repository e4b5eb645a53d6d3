// The page signals in the window: the Indexability columns of Internal URLs (hidden until
// chosen from the header's menu, "—" for a project saved before them) and the Redirects tab.
#include "local_http_server.h"
#include "models/internal_urls_model.h"
#include "models/redirects_model.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "status_panels.h"
#include "window_fixture.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace pw;
using namespace pw::test;

namespace
{

// The Indexability group starts at this column; the test reads the other signals as offsets from
// it: +1 reason, +5 inlinks, +6 redirect hops.
constexpr int kFirst = InternalUrlsModel::kFirstSignalColumn;

// Reads the display text of a cell, which is an empty string for an index outside the model.
QString Cell(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// The row of a URL in the Internal URLs list, or -1.
int RowOf(const QAbstractItemModel *pages, const QString &url)
{
    for (int row = 0; row < pages->rowCount(); ++row) {
        if (Cell(pages, row, 0) == url)
            return row;
    }
    return -1;
}

// All three must hold before the lists are final: the run is idle, status panel 3 reads Completed,
// and no refresh is pending.
bool Settled(TAppForm &w)
{
    return w.runControl()->state() == RunControl::State::Idle &&
           w.statusPanels()->text(3) == "Completed" && !w.refreshController()->isBusy();
}

} // namespace

TEST(SignalsWindow, ACrawlFillsTheIndexabilityColumnsAndTheRedirectsTab)
{
    LocalHttpServer site;
    // The site gives / two links. /hop1 goes through 301 and 302 to /end, which is two hops.
    // /hidden carries a meta robots noindex.
    site.get("/", Respond(200, "<a href=\"/hop1\">hop</a> <a href=\"/hidden\">hidden</a>"));
    site.get("/hop1", Redirect(301, "/hop2"));
    site.get("/hop2", Redirect(302, "/end"));
    site.get("/end", Respond(200, "<p>end</p>"));
    site.get("/hidden", Respond(200, "<meta name=\"robots\" content=\"noindex\"><p>x</p>"));
    site.start();
    WindowFixture f;
    // With the start URL on the command line, the window crawls it on opening, and the wait below
    // depends on that.
    f.environment.commandLine = site.url("/");
    TAppForm &w = f.open();
    ASSERT_TRUE(
        WaitUntil([&] { return Settled(w) && w.tabs()->redirectsModel()->rowCount() > 0; }));
    ResultTabs *tabs = w.tabs();

    const QAbstractItemModel *redirects = tabs->list(ResultTab::Redirects)->model();
    const int chain = [&] {
        for (int row = 0; row < redirects->rowCount(); ++row)
            if (Cell(redirects, row, 0) == site.url("/hop1"))
                return row;
        return -1;
    }();
    ASSERT_GE(chain, 0);
    // Columns of a chain row: hop count, final URL, final status, and a loop note that stays empty
    // here.
    EXPECT_EQ(Cell(redirects, chain, 1), "2");
    EXPECT_EQ(Cell(redirects, chain, 2), site.url("/end"));
    EXPECT_EQ(Cell(redirects, chain, 3), "200");
    EXPECT_EQ(Cell(redirects, chain, 4), "") << "no loop";

    const QAbstractItemModel *pages = tabs->list(ResultTab::InternalUrls)->model();
    const int home = RowOf(pages, site.url("/"));
    const int hidden = RowOf(pages, site.url("/hidden"));
    const int hop = RowOf(pages, site.url("/hop1"));
    ASSERT_GE(home, 0);
    ASSERT_GE(hidden, 0);
    ASSERT_GE(hop, 0);
    EXPECT_EQ(Cell(pages, home, kFirst), "Indexable");
    EXPECT_EQ(Cell(pages, hidden, kFirst), "Non-indexable");
    EXPECT_EQ(Cell(pages, hidden, kFirst + 1), "noindex (meta robots)");
    // /hidden has one inlink, from the home page.
    EXPECT_EQ(Cell(pages, hidden, kFirst + 5), "1") << "inlinks";
    EXPECT_EQ(Cell(pages, hop, kFirst + 6), "2") << "redirect hops";

    // Hidden until chosen from the header's menu, and hidden again when unchosen.
    ReportList *list = tabs->list(ResultTab::InternalUrls);
    QMenu *menu = tabs->internalUrlsColumnMenu();
    // The menu has one action for each column but column 0, so action column - 1 belongs to
    // column.
    ASSERT_EQ(menu->actions().size(), pages->columnCount() - 1);
    EXPECT_EQ(list->horizontalHeader()->contextMenuPolicy(), Qt::CustomContextMenu);
    // Columns before kFirst start shown and checked; kFirst and every column after it start hidden
    // and unchecked.
    for (int column = 1; column < pages->columnCount(); ++column) {
        EXPECT_EQ(list->isColumnHidden(column), column >= kFirst) << column;
        EXPECT_EQ(menu->actions().at(column - 1)->isChecked(), column < kFirst) << column;
    }
    QAction *indexability = menu->actions().at(kFirst - 1);
    EXPECT_EQ(indexability->text(), "Indexability");
    // Each trigger flips the check mark and the column's visibility together.
    indexability->trigger();
    EXPECT_FALSE(list->isColumnHidden(kFirst));
    indexability->trigger();
    EXPECT_TRUE(list->isColumnHidden(kFirst));
}

// A project saved before the signals: no PAGE_SIGNALS or REDIRECT_CHAINS table.
TEST(SignalsWindow, AnOlderProjectShowsDashesAndNoRedirects)
{
    // Built by saving a current project and then dropping the two signal tables from it.
    WindowFixture f;
    const QString path = QDir(f.settingsFolder()).filePath("old project.db");
    ProjectFile project;
    project.page("http://site.test/", "Home", "200", 0)
        .page("http://site.test/a", "A", "404", 1)
        .link("http://site.test/", "http://site.test/a", "A");
    QString error;
    ASSERT_TRUE(project.save(path, &error)) << error.toStdString();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The drop fails if either table is missing, so the first step checks that save created both.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE PAGE_SIGNALS; DROP TABLE REDIRECT_CHAINS;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    f.environment.commandLine = path;
    TAppForm &w = f.open();
    const QAbstractItemModel *pages = w.tabs()->list(ResultTab::InternalUrls)->model();
    // The audit cell (0, 1) reading 2 shows that the project finished loading even without the
    // signal tables.
    ASSERT_TRUE(WaitUntil([&] {
        return pages->rowCount() == 2 && !w.refreshController()->isBusy() &&
               Cell(w.tabs()->list(ResultTab::Audit)->model(), 0, 1) == "2";
    }));
    // Reading the older file must raise no error message.
    EXPECT_TRUE(f.log->messages.empty()) << f.log->messageTexts().join("\n").toStdString();
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Cell(pages, row, 3), row == 0 ? "200" : "404") << "the old columns as saved";
        // Every signal column shows an em dash (U+2014), not an empty cell or a zero.
        for (int column = kFirst; column < pages->columnCount(); ++column)
            EXPECT_EQ(Cell(pages, row, column), QStringLiteral("\u2014")) << row << column;
    }
    EXPECT_EQ(w.tabs()->redirectsModel()->rowCount(), 0);
}
