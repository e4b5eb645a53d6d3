// Sorting and filtering the result lists: a header click sorts, a filter narrows, the selection
// stays on its record, rows added by a crawl land where the order puts them, and a long list is
// ordered off the GUI thread.
#include "detail_panes.h"
#include "list_filter_box.h"
#include "models/internal_urls_model.h"
#include "models/ordered_rows_model.h"
#include "report_list.h"
#include "result_tabs.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Builds one row with the given status, a fixed time, and a length computed by UrlLengthNoScheme
// from the URL.
TInternalUrl Page(const QString &url, const QString &status)
{
    TInternalUrl page;
    page.FPage = url;
    page.FResponse = status;
    page.FTime = QStringLiteral("0.1");
    page.FLength = QString::number(UrlLengthNoScheme(url));
    return page;
}

// Reads texts in the model's row order. Called with list.model(), this is the order after sorting
// and filtering.
QStringList Column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

// Clicks the middle of a section in header-viewport coordinates. This needs the list shown and
// exposed, which SetUp waits for.
void ClickHeader(ReportList &list, int section)
{
    QHeaderView *header = list.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

class ListOrder : public ::testing::Test
{
  protected:
    // The statuses are chosen so that text and number order differ. As text "10" sorts before "9",
    // and "-1" is negative; the checks expect -1, 9, 10, 200, 404.
    void SetUp() override
    {
        for (const auto &[path, status] : std::vector<std::pair<QString, QString>>{
                 {"/c", "200"}, {"/a", "404"}, {"/e", "9"}, {"/b", "10"}, {"/d", "-1"}})
            pages.append(Page("http://s.test" + path, status));
        // The model learns of rows appended to pages only through syncRowCount; without it the
        // list shows no rows.
        model.syncRowCount();
        list.setModelWithWidths(&model, {60, 60, 60, 60, 60});
        list.resize(800, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // pages comes before model because model keeps pages from its construction; destruction then
    // removes list and model before pages.
    InternalUrlList pages;
    InternalUrlsModel model{pages};
    ReportList list;
};

} // namespace

TEST_F(ListOrder, HeaderClicksSortNumbersAsNumbersThenDescendThenGoBack)
{
    // Source row 1 is /a, with status 404.
    list.selectRow(1); // "/a"
    ClickHeader(list, 3);
    EXPECT_EQ(Column(*list.model(), 3), (QStringList{"-1", "9", "10", "200", "404"}));
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 3);
    // selectedRow gives the source row, /a, while selectedViewRow gives its displayed row. 404 is
    // the largest status, so it shows last, at 4.
    EXPECT_EQ(list.selectedRow(), 1) << "the selection stays on its record";
    EXPECT_EQ(list.selectedViewRow(), 4);

    ClickHeader(list, 3);
    EXPECT_EQ(Column(*list.model(), 3), (QStringList{"404", "200", "10", "9", "-1"}));
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // The third click on the same section removes the sort and hides the indicator. The selection
    // still names source row 1.
    ClickHeader(list, 3);
    EXPECT_EQ(Column(*list.model(), 0),
              (QStringList{"http://s.test/c", "http://s.test/a", "http://s.test/e",
                           "http://s.test/b", "http://s.test/d"}))
        << "the third click shows the list's own order";
    EXPECT_FALSE(list.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(list.selectedRow(), 1);

    // The URL column sorts as text, so a to e.
    ClickHeader(list, 0);
    EXPECT_EQ(Column(*list.model(), 0),
              (QStringList{"http://s.test/a", "http://s.test/b", "http://s.test/c",
                           "http://s.test/d", "http://s.test/e"}));
}

TEST_F(ListOrder, AStatusClassFilterFollowsRowsTheCrawlAddsAndFetches)
{
    // The box's filterChanged signal drives the list. Picking 4xx keeps only /a, the sole 404.
    ListFilterBox box(true);
    QObject::connect(&box, &ListFilterBox::filterChanged, &list, &ReportList::setFilter);
    box.statusBox()->setCurrentIndex(box.statusBox()->findText("4xx"));
    EXPECT_EQ(Column(*list.model(), 0), (QStringList{"http://s.test/a"}));

    // Admitted, then fetched: a page enters the filtered list when its status arrives, in its
    // place in the list.
    pages.append(Page("http://s.test/f", "410"));
    pages.append(Page("http://s.test/g", ""));
    pages.append(Page("http://s.test/h", "200"));
    model.syncRowCount();
    // Unsorted, f follows a in source order.
    EXPECT_EQ(Column(*list.model(), 0), (QStringList{"http://s.test/a", "http://s.test/f"}));
    // Source index 6 is g: five initial rows, then f at 5. rowsChanged makes the filter look at g
    // again once its status is 404.
    pages.update(6, [](TInternalUrl &page) { page.FResponse = "404"; });
    model.rowsChanged(6, 6);
    EXPECT_EQ(Column(*list.model(), 0),
              (QStringList{"http://s.test/a", "http://s.test/f", "http://s.test/g"}));

    // Text and class together, whatever the case; then every row again.
    box.textBox()->setText("/G");
    Q_EMIT box.textBox()->returnPressed();
    EXPECT_EQ(Column(*list.model(), 0), (QStringList{"http://s.test/g"}));
    box.statusBox()->setCurrentIndex(box.statusBox()->findText("2xx"));
    // g is 404, so 2xx together with "/G" leaves nothing.
    EXPECT_TRUE(Column(*list.model(), 0).isEmpty());
    box.textBox()->clear();
    box.statusBox()->setCurrentIndex(0);
    // Status index 0 drops the class filter and the empty text drops the text filter, giving 5 + 3
    // = 8 rows.
    Q_EMIT box.textBox()->returnPressed();
    EXPECT_EQ(list.model()->rowCount(), 8);
}

TEST_F(ListOrder, ALongListIsSortedOnThePoolAndGrowingRowsAreResorted)
{
    // A synchronous limit of 0 puts this list over the limit, so setSort hands the ordering to the
    // pool rather than the GUI thread.
    OrderedRowsModel *order = list.rowOrder();
    order->setSynchronousLimit(0);
    // Names are zero-padded to four digits so text order matches number order, from p0000 to
    // p2999.
    for (int i = 0; i < 3000; ++i)
        pages.append(Page(QStringLiteral("http://s.test/p%1").arg(i, 4, 10, QChar('0')), "200"));
    model.syncRowCount();

    // Right after setSort, ordering() is still true because the sort runs in the background.
    order->setSort(0, Qt::DescendingOrder);
    EXPECT_TRUE(order->ordering()) << "the GUI thread does not sort a long list";
    ASSERT_TRUE(WaitUntil([&] { return !order->ordering(); }));
    ASSERT_EQ(list.model()->rowCount(), 3005);
    // 3005 is 5 initial rows plus 3000. Descending by URL puts p2999 first.
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "http://s.test/p2999");

    // A crawl adds rows: shown at once, at the end, then sorted into place.
    for (int i = 3000; i < 3010; ++i)
        pages.append(Page(QStringLiteral("http://s.test/p%1").arg(i), "200"));
    // The new rows p3000 to p3009 already have four digits. They appear at once, making 3015 rows,
    // before the resort puts p3009 at the top.
    model.syncRowCount();
    EXPECT_EQ(list.model()->rowCount(), 3015);
    ASSERT_TRUE(WaitUntil([&] {
        return !order->ordering() &&
               list.model()->index(0, 0).data().toString() == "http://s.test/p3009";
    }));
    // Every view row is mapped to its source row. A set of 3015 proves the resort neither dropped
    // nor doubled a record.
    QSet<int> shown;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        shown.insert(order->sourceRow(row));
    EXPECT_EQ(shown.size(), 3015) << "each record once";
    EXPECT_EQ(list.model()->rowCount(), 3015);
}

TEST(ListOrderWindow, APageChosenInAFilteredListShowsInThePane)
{
    WindowFixture f;
    ProjectFile project;
    // Four pages, of which source rows 1 and 3 are 404.
    project.page("http://site.test/", "Home")
        .page("http://site.test/gone", "Gone page", "404")
        .page("http://site.test/fine", "Fine")
        .page("http://site.test/missing", "Missing page", "404");
    const QString path = QDir(f.settingsFolder()).filePath("p.db");
    QString error;
    ASSERT_TRUE(project.save(path, &error)) << error.toStdString();
    f.environment.commandLine = path;
    TAppForm &w = f.open();
    ReportList *pages = w.tabs()->list(ResultTab::InternalUrls);
    // The project loads after the window opens, so the test waits for all four rows.
    ASSERT_TRUE(WaitUntil([&] { return pages->model()->rowCount() == 4; }));
    w.tabs()->setCurrentIndex(int(ResultTab::InternalUrls));

    QComboBox *status = w.tabs()->filterBox(ResultTab::InternalUrls)->statusBox();
    status->setCurrentIndex(status->findText("4xx"));
    ASSERT_EQ(pages->model()->rowCount(), 2);
    // With 4xx, view row 1 is "missing", which is source row 3. The pane fills asynchronously,
    // hence the wait for its title.
    pages->selectRow(1);
    EXPECT_EQ(pages->selectedRow(), 3);
    EXPECT_TRUE(WaitUntil([&] {
        return w.tabs()->pagePane()->titleBox()->toPlainText() == "Missing page";
    })) << w.tabs()->pagePane()->titleBox()->toPlainText().toStdString();
}
