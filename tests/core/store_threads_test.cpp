#include "qstring_printer.h"
#include "store/project_store.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace pw
{
namespace
{

const QString kTemplate = QStringLiteral(PW_BIN_DIR "/empty.db");
const QString kInsertLink =
    QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);");
const QString kInsertPage = QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);");

// One thread waits here until another opens it. The wait is bounded, so a store that makes the
// two threads wait for each other fails the test instead of hanging it.
class Gate
{
  public:
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }
    // False when the wait ran out.
    bool wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_opened.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

QStringList pageUrls(ProjectStore &store)
{
    StoreRecords rows;
    QString error;
    EXPECT_TRUE(
        store.query(QStringLiteral("SELECT URL FROM PAGES ORDER BY URL;"), {}, &rows, &error))
        << error.toStdString();
    QStringList urls;
    for (const StoreRecord &row : rows)
        urls.append(row.text(QStringLiteral("URL")));
    return urls;
}

// The crawler writes while the window streams its reads; each read sees the rows of whole
// batches, never fewer than the read before it.
TEST(StoreThreadsTest, WriterAndStreamingReaderRunSideBySide)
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
// window's close: interrupt() or close() from another thread ends it. The query runs on the
// read connection, as every read outside a page batch does in file mode.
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

// On each connection: the memory database's, the read connection of a file (a read outside a
// batch) and its writer's (a read inside one). Both a write and a read from the callback fail.
TEST(StoreThreadsTest, UsingTheStoreFromItsOwnRowCallbackFailsInsteadOfHanging)
{
    struct Case {
        const char *name;
        DatabaseLocation location;
        bool inBatch;
    };
    const Case cases[] = {
        {"memory", DatabaseLocation::Memory, false},
        {"file, read connection", DatabaseLocation::File, false},
        {"file, inside a batch", DatabaseLocation::File, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ProjectStore store;
        QString error;
        ASSERT_TRUE(store.openForCrawl(c.location, kTemplate, dir.filePath("p.db"), &error));
        ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));
        if (c.inBatch)
            store.beginBatch();
        bool writeOk = true;
        bool readOk = true;
        QString writeError;
        QString readError;
        ASSERT_TRUE(store.forEachRow(
            QStringLiteral("SELECT * FROM PAGES;"), {},
            [&](const StoreCursor &) {
                writeOk = store.execute(kInsertPage, {"http://c/", "0"}, &writeError);
                bool found = false;
                readOk = store.hasRow(QStringLiteral("SELECT 1;"), {}, &found, &readError);
                return true;
            },
            &error))
            << error.toStdString();
        EXPECT_FALSE(writeOk);
        EXPECT_FALSE(readOk);
        EXPECT_TRUE(writeError.contains("row callbacks")) << writeError.toStdString();
        EXPECT_TRUE(readError.contains("row callbacks")) << readError.toStdString();
        if (c.inBatch) {
            ASSERT_TRUE(store.commitBatch(&error));
        }
        // The locks are free again afterwards.
        bool found = false;
        ASSERT_TRUE(store.hasRow(QStringLiteral("SELECT * FROM PAGES where URL=?;"), {"http://a/"},
                                 &found, &error));
        EXPECT_TRUE(found);
        ASSERT_TRUE(store.hasRow(QStringLiteral("SELECT * FROM PAGES where URL=?;"), {"http://c/"},
                                 &found, &error));
        EXPECT_FALSE(found);
    }
}

// The crawler's batch holds the writer's connection (here: inside a row callback, so its lock
// stays taken) with a row not yet committed. A read on another thread must neither wait for it
// nor see that row; the batch's own look-ups see it.
TEST(StoreThreadsTest, AReadOnAnotherThreadNeitherWaitsForNorSeesAnOpenBatch)
{
    QTemporaryDir dir;
    ProjectStore store;
    QString error;
    ASSERT_TRUE(
        store.openForCrawl(DatabaseLocation::File, kTemplate, dir.filePath("p.db"), &error));
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));

    Gate writerHeld;
    Gate readDone;
    bool ownRowSeen = false;
    bool writerWaitedOut = false;
    bool batchCommitted = false;
    std::thread crawler([&] {
        QString e;
        store.beginBatch();
        store.execute(kInsertPage, {"http://b/", "1"}, &e);
        store.hasRow(QStringLiteral("SELECT 1 FROM PAGES WHERE URL = ?;"), {"http://b/"},
                     &ownRowSeen, &e);
        store.forEachRow(
            QStringLiteral("SELECT URL FROM PAGES;"), {},
            [&](const StoreCursor &) {
                writerHeld.open();
                writerWaitedOut = !readDone.wait();
                return false;
            },
            &e);
        batchCommitted = store.commitBatch(&e);
    });
    ASSERT_TRUE(writerHeld.wait());
    const QStringList seenDuringBatch = pageUrls(store);
    readDone.open();
    crawler.join();

    EXPECT_FALSE(writerWaitedOut) << "the read waited for the batch";
    EXPECT_EQ(seenDuringBatch, QStringList{"http://a/"});
    EXPECT_TRUE(ownRowSeen);
    EXPECT_TRUE(batchCommitted);
    EXPECT_EQ(pageUrls(store), (QStringList{"http://a/", "http://b/"}));
}

// The other way round: a read that streams its rows slowly (a refresh) holds the read
// connection, and the crawler's batch still writes and commits meanwhile.
TEST(StoreThreadsTest, ABatchCommitsWhileAnotherThreadIsReading)
{
    QTemporaryDir dir;
    ProjectStore store;
    QString error;
    ASSERT_TRUE(
        store.openForCrawl(DatabaseLocation::File, kTemplate, dir.filePath("p.db"), &error));
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));

    Gate reading;
    Gate committed;
    bool wrote = false;
    std::thread crawler([&] {
        if (!reading.wait())
            return;
        QString e;
        store.beginBatch();
        wrote = store.execute(kInsertPage, {"http://b/", "1"}, &e) && store.commitBatch(&e);
        committed.open();
    });
    bool readerWaitedOut = false;
    QStringList seen;
    ASSERT_TRUE(store.forEachRow(
        QStringLiteral("SELECT URL FROM PAGES;"), {},
        [&](const StoreCursor &row) {
            seen.append(row.text(0));
            reading.open();
            readerWaitedOut = !committed.wait();
            return true;
        },
        &error))
        << error.toStdString();
    crawler.join();

    EXPECT_FALSE(readerWaitedOut) << "the batch waited for the read";
    EXPECT_TRUE(wrote);
    // The read keeps the state it started on; the next one sees the commit.
    EXPECT_EQ(seen, QStringList{"http://a/"});
    EXPECT_EQ(pageUrls(store), (QStringList{"http://a/", "http://b/"}));
}

} // namespace
} // namespace pw
