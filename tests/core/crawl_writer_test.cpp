// A fetched page's writes: the PAGES update or insert, the TAGS rows, and statements that fail
// one by one.
#include "crawl/page_fields.h"
#include "crawl_test_support.h"
#include "model/records.h"
#include "store/crawl_writer.h"
#include "store/project_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// The store is opened for crawling in memory. Its work file path lies inside a temporary directory
// that belongs to the fixture.
class CrawlWriterTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, QString(),
                                       dir.filePath(QStringLiteral("work.db")), &error))
            << error.toStdString();
    }

    void execute(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(store.execute(sql, {}, &error)) << error.toStdString();
    }

    // Stores a page as the crawl does, its fields computed from html with markup stripped.
    void storePage(const QString &url, const QString &wordCount, const QString &hash,
                   const QString &loadTime, qint32 status)
    {
        // Each error the writer reports is recorded as StoreError(flag, message), with the flag
        // printed as 1 or 0, so tests can compare the whole list.
        CrawlWriter writer(store, [this](const QString &error, bool boxed) {
            errors << QStringLiteral("StoreError(%1, %2)").arg(boxed ? 1 : 0).arg(error);
        });
        writer.beginPage();
        writer.storePage(url, ComputePageFields(html, true), wordCount, hash, loadTime, status);
        writer.endPage();
    }

    QTemporaryDir dir;
    ProjectStore store;
    QStringList errors;
    // Two non-blank H1s and one H3 made only of spaces. Per the expectations below, the blank H3
    // produces no TAGS row.
    const QString html = QStringLiteral("<title>It's mine</title>"
                                        "<meta name=\"description\" content=\"About\">"
                                        "<h1>First</h1><h3>  </h3><h1>Second</h1>");
};

} // namespace

TEST_F(CrawlWriterTest, UpdatesTheQueuedRowOrInsertsOneWithoutDepth)
{
    // A queued row with depth 3. Storing this URL updates the row and leaves DEEP as it was.
    execute(QStringLiteral("insert into PAGES (URL,DEEP) values ('http://a.test/q','3');"));
    storePage("http://a.test/q", "12", "ABC", "0.4", 200);
    // No row exists for this URL, so one is inserted. Its DEEP stays null and its empty hash is
    // stored as empty text.
    storePage("http://a.test/new", "0", "", "1.0", 404);

    // Both H1 texts are joined with CR LF into the single H1TAG column.
    EXPECT_EQ(QueryRows(store, "SELECT URL, TITLE, DESCRIPTION, H1TAG, WORDCOUNT, DEEP, "
                               "CONTENTHASH, STATUSCODE, LOADTIME FROM PAGES ORDER BY ID;"),
              (Rows{{"http://a.test/q", "It's mine", "About", "First\r\nSecond", "12", "3", "ABC",
                     "200", "0.4"},
                    {"http://a.test/new", "It's mine", "About", "First\r\nSecond", "0", "<null>",
                     "", "404", "1.0"}}));
    // Numbers bound as text still land as integers, as with quoted literals.
    EXPECT_EQ(QueryRows(store, "SELECT typeof(WORDCOUNT), typeof(STATUSCODE) FROM PAGES;"),
              (Rows{{"integer", "integer"}, {"integer", "integer"}}));
    // One TAGS row per H1, in page order, for each page.
    EXPECT_EQ(QueryRows(store, "SELECT URL, TAG, VALUE FROM TAGS ORDER BY ID;"),
              (Rows{{"http://a.test/q", "H1", "First"},
                    {"http://a.test/q", "H1", "Second"},
                    {"http://a.test/new", "H1", "First"},
                    {"http://a.test/new", "H1", "Second"}}));
    EXPECT_EQ(errors, QStringList{});
}

TEST_F(CrawlWriterTest, AFailingStatementIsReportedAndTheNextOnesStillRun)
{
    // A PAGES table without the page columns: the update fails, the TAGS rows are still written.
    execute(QStringLiteral("DROP TABLE PAGES;"));
    // The new PAGES table has only ID and URL, so the update naming TITLE fails.
    execute(QStringLiteral("CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT);"));
    execute(QStringLiteral("insert into PAGES (URL) values ('http://a.test/');"));

    storePage("http://a.test/", "3", "", "0.0", 200);

    // Exactly one error is reported, with flag 0 and TITLE in its message. The TAGS inserts that
    // follow still succeed.
    const QStringList calls = errors;
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].startsWith("StoreError(0, ")) << calls[0].toStdString();
    EXPECT_TRUE(calls[0].contains("TITLE")) << calls[0].toStdString();
    EXPECT_EQ(QueryRows(store, "SELECT VALUE FROM TAGS ORDER BY ID;"),
              (Rows{{"First"}, {"Second"}}));
}
