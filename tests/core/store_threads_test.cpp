#include "store/project_store.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace pw
{
namespace
{

const QString kTemplate = QStringLiteral(PW_BIN_DIR "/empty.db");
const QString kInsertLink =
    QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);");

// The crawler writes while the window reads on the same connection; without the store's lock
// the reader's statements would run in the middle of the writer's.
TEST(StoreThreadsTest, WriterAndStreamingReaderShareOneConnection)
{
    QTemporaryDir dir;
    ProjectStore store;
    QString error;
    ASSERT_TRUE(
        store.openForCrawl(DatabaseLocation::File, kTemplate, dir.filePath("p.db"), &error));

    constexpr int kPages = 200;
    constexpr int kLinksPerPage = 30;
    std::atomic<bool> done{false};
    std::atomic<int> writeErrors{0};
    std::thread writer([&] {
        for (int page = 0; page < kPages; ++page) {
            const QString url = QStringLiteral("http://site.test/%1").arg(page);
            StoreBatch batch(store);
            QString e;
            if (!store.executeInTransaction(
                    QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);"), {url, "1"}, &e))
                ++writeErrors;
            for (int link = 0; link < kLinksPerPage; ++link) {
                if (!store.execute(kInsertLink,
                                   {url, QStringLiteral("http://site.test/%1").arg(link),
                                    "dofollow", "Internal", "a"},
                                   &e))
                    ++writeErrors;
            }
        }
        done = true;
    });

    int readErrors = 0;
    qint64 lastSeen = 0;
    bool shrank = false;
    while (!done) {
        // Streams every row under the lock, the way the views read grouped counts.
        qint64 seen = 0;
        QString e;
        if (!store.forEachRow(
                QStringLiteral("SELECT URL, LINK FROM LINKS;"), {},
                [&](const StoreCursor &row) {
                    seen += row.text(1).isEmpty() ? 0 : 1;
                    return true;
                },
                &e))
            ++readErrors;
        shrank = shrank || seen < lastSeen;
        lastSeen = seen;
    }
    writer.join();

    EXPECT_EQ(writeErrors, 0);
    EXPECT_EQ(readErrors, 0);
    EXPECT_FALSE(shrank);
    StoreRecords rows;
    ASSERT_TRUE(
        store.query(QStringLiteral("SELECT COUNT(*) AS HOWMANY FROM LINKS;"), {}, &rows, &error));
    EXPECT_EQ(rows.front().integer("HOWMANY"), kPages * kLinksPerPage);
}

TEST(StoreThreadsTest, UsingTheStoreFromItsOwnRowCallbackFailsInsteadOfHanging)
{
    QTemporaryDir dir;
    ProjectStore store;
    QString error;
    ASSERT_TRUE(
        store.openForCrawl(DatabaseLocation::Memory, kTemplate, dir.filePath("p.db"), &error));
    ASSERT_TRUE(store.execute(QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);"),
                              {"http://a/", "0"}, &error));
    bool innerOk = true;
    QString innerError;
    ASSERT_TRUE(store.forEachRow(
        QStringLiteral("SELECT * FROM PAGES;"), {},
        [&](const StoreCursor &) {
            innerOk = store.execute(QStringLiteral("SELECT 1;"), {}, &innerError);
            return true;
        },
        &error));
    EXPECT_FALSE(innerOk);
    EXPECT_FALSE(innerError.isEmpty());
    // The lock is free again afterwards.
    bool found = false;
    ASSERT_TRUE(store.hasRow(QStringLiteral("SELECT * FROM PAGES where URL=?;"), {"http://a/"},
                             &found, &error));
    EXPECT_TRUE(found);
    ASSERT_TRUE(store.hasRow(QStringLiteral("SELECT * FROM PAGES where URL=?;"), {"http://b/"},
                             &found, &error));
    EXPECT_FALSE(found);
}

} // namespace
} // namespace pw
