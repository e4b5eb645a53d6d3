// A narrow list keeps its first column (the URL) readable.
#include "models/detail_rows_model.h"
#include "report_list.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

TEST(ReportList, OtherColumnsNarrowSoTheFirstKeepsHalfAndComeBackWhenWide)
{
    DetailRowsModel model({"URL", "Type", "Count", "Status"});
    model.setRows({{"http://site.test/a/long/address", "Internal", "12", "200"}});
    ReportList list;
    // The three widths belong to columns 1 to 3, as the checks below show with column 3 at 150.
    list.setModelWithWidths(&model, {100, 100, 150});
    list.resize(1200, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.columnWidth(3), 150) << "design widths while there is room";

    list.resize(400, 300);
    // The short wait lets the resize be handled before the widths are read.
    QTest::qWait(20);
    const int others = list.columnWidth(1) + list.columnWidth(2) + list.columnWidth(3);
    // The other three columns together take at most half the viewport, with two pixels allowed for
    // rounding, so column 0 keeps at least half.
    EXPECT_LE(others, list.viewport()->width() / 2 + 2);
    EXPECT_GE(list.columnWidth(0), list.viewport()->width() / 2 - 2);
    // Shrinking keeps their 100:100:150 ratio, so column 1 ends narrower than column 3.
    EXPECT_LT(list.columnWidth(1), list.columnWidth(3)) << "in proportion";

    list.resize(1200, 300);
    QTest::qWait(20);
    // Once there is room again, the design widths come back exactly.
    EXPECT_EQ(list.columnWidth(1), 100);
    EXPECT_EQ(list.columnWidth(3), 150);

    // A width the user chose is kept.
    list.horizontalHeader()->resizeSection(2, 260);
    list.resize(400, 300);
    QTest::qWait(20);
    EXPECT_EQ(list.columnWidth(2), 260);
}
