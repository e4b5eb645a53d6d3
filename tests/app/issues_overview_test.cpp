// The issues overview of the audit tab: the audit's messages counted by kind, and the pages
// behind the selected kind.
#include "audit_pane.h"
#include "issues_view.h"
#include "models/detail_rows_model.h"
#include "models/issues_model.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "window_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

class IssuesOverview : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ProjectFile project;
        project.page("http://site.test/", "Home", "200", 0)
            .page("http://site.test/a", "Same", "200", 3)
            .page("http://site.test/b", "Same", "404", 4)
            .page("http://site.test/c", "", "200", 1);
        QString error;
        const QString path = QDir(f.settingsFolder()).filePath("project.db");
        ASSERT_TRUE(project.save(path, &error)) << error.toStdString();
        f.environment.commandLine = path;
    }

    // Opens the window and waits for the load's refresh.
    TAppForm &openLoaded()
    {
        TAppForm &w = f.open();
        EXPECT_TRUE(WaitUntil([&] {
            return !w.tabs()->auditPane()->lines().empty() && !w.refreshController()->isBusy();
        }));
        return w;
    }

    // The rows as shown: "Severity | Issue | Count".
    static QStringList shownRows(const IssuesModel *model)
    {
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(" | ");
        }
        return rows;
    }

    // The pages list after selecting the row of that issue, once its look-up has ended.
    static std::vector<QStringList> pagesOf(IssuesView *view, const QString &issue)
    {
        const IssuesModel *model = view->issues();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, IssuesModel::IssueColumn).data().toString() == issue) {
                view->issuesList()->selectRow(row);
                EXPECT_TRUE(WaitUntil([&] { return !view->busy(); }));
                return view->pages()->rows();
            }
        }
        ADD_FAILURE() << "no row " << issue.toStdString();
        return {};
    }

    WindowFixture f;
};

} // namespace

TEST_F(IssuesOverview, CountsTheAuditByKindErrorsFirstThenTheMostFrequent)
{
    TAppForm &w = openLoaded();
    IssuesView *view = w.tabs()->issuesView();
    EXPECT_EQ(shownRows(view->issues()), (QStringList{
                                             "Error | Bad status code | 1",
                                             "Error | Title is empty | 1",
                                             "Warning | Description is very short | 4",
                                             "Warning | Title is not unique | 1",
                                             "Warning | Description is not unique | 1",
                                             "Warning | H1 tag is empty | 1",
                                             "Notice | Crawl depth is very high | 2",
                                         }));

    // Every message of the pane is counted once, under the kind its text starts with.
    const AuditLines &lines = w.tabs()->auditPane()->lines();
    const IssuesModel *model = view->issues();
    qsizetype total = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString issue = model->index(row, IssuesModel::IssueColumn).data().toString();
        const auto count = std::count_if(lines.begin(), lines.end(), [&](const AuditLine &line) {
            return line.text().startsWith(issue);
        });
        EXPECT_EQ(model->index(row, IssuesModel::CountColumn).data().toString(),
                  QString::number(count))
            << issue.toStdString();
        total += count;
    }
    EXPECT_EQ(total, qsizetype(lines.size()));
    // Beside the summary, the window still fits a small screen.
    EXPECT_LE(w.minimumSizeHint().width(), 720);
}

TEST_F(IssuesOverview, SelectingARowListsItsPagesAndARefreshKeepsIt)
{
    TAppForm &w = openLoaded();
    IssuesView *view = w.tabs()->issuesView();

    EXPECT_EQ(
        pagesOf(view, "Crawl depth is very high"),
        (std::vector<QStringList>{{"http://site.test/a", "(3)"}, {"http://site.test/b", "(4)"}}));
    EXPECT_EQ(pagesOf(view, "Bad status code"),
              (std::vector<QStringList>{{"http://site.test/b", "(404)"}}));
    // A shared title names no page in its message: the pages carrying it come from the project.
    EXPECT_EQ(
        pagesOf(view, "Title is not unique"),
        (std::vector<QStringList>{{"http://site.test/a", "Same"}, {"http://site.test/b", "Same"}}));

    bool refreshed = false;
    w.refreshController()->refresh([&] { refreshed = true; });
    ASSERT_TRUE(WaitUntil([&] { return refreshed && !view->busy(); }));
    const int selected = view->issuesList()->selectedRow();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(view->issues()->index(selected, IssuesModel::IssueColumn).data().toString(),
              "Title is not unique");
    EXPECT_EQ(view->pages()->rowCount(), 2);
}
