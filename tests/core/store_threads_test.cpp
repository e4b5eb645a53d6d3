#include "store/project_store.h"

#include <QElapsedTimer>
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

// A query that runs long (a project whose rows take minutes to read) must not hold up the
// window's close: interrupt() or close() from another thread ends it.
TEST(StoreThreadsTest, ALongQueryEndsWhenAnotherThreadInterruptsOrCloses)
{
    // The first row comes at once; the last after 2 * 10^8 steps, most of a minute when left to
    // run.
    const QString slow = QStringLiteral(
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r WHERE n < 200000000) "
        "SELECT n FROM r WHERE n = 1 OR n = 200000000;");
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "interrupt");
        QTemporaryDir dir;
        ProjectStore store;
        QString error;
        ASSERT_TRUE(
            store.openForCrawl(DatabaseLocation::File, kTemplate, dir.filePath("p.db"), &error));
        std::atomic<bool> running{false};
        bool ok = true;
        QString queryError;
        qint64 elapsedMs = 0;
        std::thread reader([&] {
            QElapsedTimer clock;
            clock.start();
            ok = store.forEachRow(
                slow, {},
                [&](const StoreCursor &) {
                    running = true;
                    return true;
                },
                &queryError);
            elapsedMs = clock.elapsed();
        });
        while (!running)
            std::this_thread::yield();
        if (byClose)
            store.close();
        else
            store.interrupt();
        reader.join();
        EXPECT_FALSE(ok);
        EXPECT_EQ(queryError, "interrupted");
        EXPECT_LT(elapsedMs, 5000);
        if (!byClose) {
            // Interrupted stays interrupted until the store is opened again.
            StoreRecords rows;
            EXPECT_FALSE(store.query(QStringLiteral("SELECT 1;"), {}, &rows, &error));
            ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, dir.filePath("p.db"),
                                           &error));
            EXPECT_TRUE(store.query(QStringLiteral("SELECT 1;"), {}, &rows, &error))
                << error.toStdString();
        }
    }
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
