/*
 * Tests MultiRowInsert, which collects rows for one INSERT prefix with a fixed column count and
 * writes them to a ProjectStore when flushed. Each test opens a project database in a fresh
 * temporary directory from the empty.db file. It adds rows, flushes them between beginBatch and
 * commitBatch, then reads the LINKS table back in id order. The returned row count, the read-back
 * rows and the messages passed to the failure callback show whether every row landed in order and
 * whether each refused row was reported on its own.
 */
#include "store/multi_row_insert.h"
#include "store/project_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pw
{
namespace
{

class MultiRowInsertTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A failed open stops the test here, with the store's error text in the message.
        ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File,
                                       QStringLiteral(PW_BIN_DIR "/empty.db"),
                                       QDir(dir.path()).filePath("project1.db"), &error))
            << error.toStdString();
    }

    // ID, LINK and ANCHOR of every row, in id order.
    QStringList rows()
    {
        StoreRecords records;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(
            store.query(QStringLiteral("SELECT * FROM LINKS ORDER BY ID;"), {}, &records, &error));
        QStringList out;
        for (const StoreRecord &r : records)
            out << r.text(QStringLiteral("ID")) + u' ' + r.text(QStringLiteral("URL")) + u' ' +
                       r.text(QStringLiteral("LINK")) + u' ' + r.text(QStringLiteral("FOLLOW")) +
                       u' ' + r.text(QStringLiteral("TYPE")) + u' ' +
                       r.text(QStringLiteral("ANCHOR"));
        return out;
    }

    QTemporaryDir dir;
    ProjectStore store;
    QString error;
    // The statement prefix and its five columns; every row added below carries exactly five
    // values.
    MultiRowInsert buffer{QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR)"), 5};
    QStringList failures;
    // Keeps every failure message, so a test can count them and check their text.
    std::function<void(const QString &)> failed = [this](const QString &e) { failures << e; };
};

// As in a crawl, the page URL and the words are one shared string in every row, and a value may
// stand in several columns: each is converted once and must still land in every place.
TEST_F(MultiRowInsertTest, SharedValuesLandInEveryPlace)
{
    // The non-ASCII character checks that text conversion keeps it intact in every column.
    const QString page = QStringLiteral("http://a.com/p\u00E4ge");
    const QString follow = QStringLiteral("dofollow");
    const QString type = QStringLiteral("Internal");
    const QString empty;
    QStringList expected;
    for (int i = 1; i <= 40; ++i) {
        // Every third link is the page string itself, so for i = 3 the same value fills URL and
        // LINK.
        const QString link = i % 3 == 0 ? page : "http://a.com/" + QString::number(i);
        // Even rows get an empty anchor and odd rows repeat the link; for i = 3 the page string
        // lands in three columns of one row.
        const QString anchor = i % 2 == 0 ? empty : link;
        buffer.add({page, link, follow, type, anchor});
        expected << QString::number(i) + u' ' + page + u' ' + link + u' ' + follow + u' ' + type +
                        u' ' + anchor;
    }
    store.beginBatch();
    // The flush returns the number of rows written, here all 40.
    EXPECT_EQ(buffer.flush(store, failed), 40);
    ASSERT_TRUE(store.commitBatch(&error));
    // Ids 1 to 40 in order show that the rows were numbered as one insert per row would number
    // them in a fresh table.
    EXPECT_EQ(rows(), expected);
}

TEST_F(MultiRowInsertTest, WritesEveryRowInOrderWithTheIdsOfOneInsertPerRow)
{
    // 58 rows: statements of several sizes and single rows at the end.
    QStringList expected;
    for (int i = 1; i <= 58; ++i) {
        const QString n = QString::number(i);
        buffer.add({"http://a.com/p", "http://a.com/" + n, "dofollow", "Internal", "anchor " + n});
        expected << n + " http://a.com/p http://a.com/" + n + " dofollow Internal anchor " + n;
    }
    store.beginBatch();
    EXPECT_EQ(buffer.flush(store, failed), 58);
    ASSERT_TRUE(store.commitBatch(&error));
    // A flush leaves the buffer empty.
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(buffer.flush(store, failed), 0) << "nothing is written twice";
}

TEST_F(MultiRowInsertTest, EachRefusedRowIsReportedAndTheOthersAreWritten)
{
    // The trigger aborts any insert whose LINK contains "bad", so a single row fails inside a
    // statement that carries many rows.
    ASSERT_TRUE(store.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON LINKS WHEN "
                                             "NEW.LINK LIKE '%bad%' BEGIN SELECT RAISE(ABORT, "
                                             "'row refused'); END;"),
                              {}, &error))
        << error.toStdString();
    QStringList expectedLinks;
    for (int i = 1; i <= 42; ++i) {
        // One refused row inside the first statement of 32 rows, one among the single rows.
        const QString link = (i == 5 || i == 42) ? "bad" + QString::number(i) : QString::number(i);
        buffer.add({"p", link, "", "External", ""});
        if (!link.startsWith("bad"))
            expectedLinks << link;
    }
    store.beginBatch();
    // 40 is the 42 rows added minus the two refused ones, so the rows sharing a statement with a
    // refused row are still written.
    EXPECT_EQ(buffer.flush(store, failed), 40);
    ASSERT_TRUE(store.commitBatch(&error));
    // One message per refused row, not one per failed statement.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains("row refused")) << failures[0].toStdString();
    QStringList links;
    for (const QString &row : rows())
        links << row.section(u' ', 2, 2);
    // The surviving links keep the order in which they were added.
    EXPECT_EQ(links, expectedLinks);
}

} // namespace
} // namespace pw
