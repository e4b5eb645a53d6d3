/*
 * Runs exports against a ProjectStore opened in memory, through StoreExportLookup, so that the
 * real SQL look-ups are exercised. The fixture's helpers insert PAGES and LINKS rows, then build
 * an export from the fixture's snapshot. The cases check that only the first row of a page is
 * used, that titles and descriptions match exactly and with case, and that blank link sources are
 * skipped. They also check how a store missing tables or columns is reported while the export
 * still completes.
 */
#include "export/export_kind.h"
#include "export/store_export_lookup.h"
#include "export_test_support.h"
#include "store/project_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

class ExportStoreTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QString error;
        // An ASSERT inside SetUp ends the test at once if the store cannot be opened, so later
        // helpers can assume it is open.
        ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, QString(), dir.filePath("work.db"),
                                       &error))
            << error.toStdString();
    }

    void sql(const QString &statement, const QStringList &values = {})
    {
        QString error;
        ASSERT_TRUE(store.execute(statement, values, &error)) << error.toStdString();
    }

    void fetched(const QString &url, const QString &title, const QString &description,
                 const QString &h1)
    {
        // Every fetched page gets the same word count, depth, status and load time; the export
        // takes those cells from the snapshot instead.
        sql("insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,DEEP,STATUSCODE,LOADTIME) "
            "values (?,?,?,?,?,?,?,?);",
            {url, title, description, h1, "400", "1", "200", "0.2"});
    }

    void link(const QString &source, const QString &target, const QString &anchor)
    {
        sql("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);",
            {source, target, "dofollow", "Internal", anchor});
    }

    // Errors are copied out only when a list is passed. The byte order mark is dropped, and
    // "<nothing>" stands for no bytes.
    QString exported(const char *kind, const char *fileName, QStringList *errors = nullptr)
    {
        StoreExportLookup lookup(store);
        const ExportOutcome out =
            BuildExport(*ParseExportKind(kind), fileName, snapshot, lookup, u',');
        if (errors)
            *errors = out.errors;
        return out.bytes ? QString::fromUtf8(out.bytes->mid(3)) : QString("<nothing>");
    }

    QTemporaryDir dir;
    ProjectStore store;
    ResultSnapshot snapshot;
};

} // namespace

TEST_F(ExportStoreTest, PerPageTableReadsTheFirstRowOfEachPage)
{
    // Two rows share this URL, and only the first is read. "Tom's \"page\"" is 12 characters long.
    // The apostrophe needs no quoting, but the quotes are doubled. The H1 "One\r\nTwo" is cut to
    // "One", with length 3.
    fetched("http://a.com/", "Tom's \"page\"", "Desc", "One\r\nTwo");
    fetched("http://a.com/", "Second row", "ignored", "ignored");
    // The URL contains an apostrophe and still matches its row, because it is passed as a bound
    // value. The row has no text columns, so its cells are empty with lengths 0.
    sql("insert into PAGES (URL,DEEP) values (?,?);", {"http://a.com/q'", "1"});
    snapshot.internalUrls = {Page("http://a.com/", "6", 0, "200", "0.2", 400),
                             Page("http://a.com/q'", "8", 1), Page("http://a.com/none", "9", 2)};

    EXPECT_EQ(exported("internal-urls", "pages.csv"),
              "URL,URL_Length,Depth,Status_Code,Load_Time,Word_Count,Title,Title_Length,"
              "Description,Description_Length,H1,H1_Length\r\n"
              "http://a.com/,6,0,200,0.2,400,\"Tom's \"\"page\"\"\",12,Desc,4,One,3\r\n"
              "http://a.com/q',8,1,,,,,0,,0,,0\r\n"
              "http://a.com/none,9,2,,,,,0,,0,,0\r\n");
}

TEST_F(ExportStoreTest, WithUrlsAndBacklinksLookUpExactValues)
{
    // Titles match with case, so "Shop's" and "shop's" are separate captions. Page 4 has no title
    // or description, so it matches neither caption nor the empty description.
    fetched("http://a.com/1", "Shop's", "D", "");
    fetched("http://a.com/2", "Shop's", "D", "");
    fetched("http://a.com/3", "shop's", "", "");
    sql("insert into PAGES (URL,DEEP) values (?,?);", {"http://a.com/4", "1"});
    snapshot.titles = {{"Shop's", "2"}, {NotCheckedYetText(), "1"}, {"shop's", "1"}};
    snapshot.descriptions = {{"D", "2"}, {"", "1"}};
    // Even a .txt name gives the full table.
    EXPECT_EQ(exported("titles-with-urls", "t.txt"), "Title,Count,URL\r\n"
                                                     "Shop's,2,http://a.com/1\r\n"
                                                     "Shop's,2,http://a.com/2\r\n"
                                                     "shop's,1,http://a.com/3\r\n");
    EXPECT_EQ(exported("descriptions-with-urls", "d.csv"), "Description,Count,URL\r\n"
                                                           "D,2,http://a.com/1\r\n"
                                                           "D,2,http://a.com/2\r\n"
                                                           ",1,http://a.com/3\r\n");

    // Only rows whose LINK equals the target are listed. The blank "  " source is skipped, and the
    // empty anchor becomes an empty cell.
    link("http://a.com/1", "http://a.com/x", "Go, go");
    link("  ", "http://a.com/x", "blank source");
    link("http://a.com/2", "http://a.com/x", "");
    link("http://a.com/3", "http://a.com/y", "other");
    EXPECT_EQ(exported("backlinks:http://a.com/x", "b.csv"),
              "Source_URL,Anchor_Text,Follow\r\n"
              "http://a.com/1,\"Go, go\",dofollow\r\n"
              "http://a.com/2,,dofollow\r\n");
}

TEST_F(ExportStoreTest, FailedQueriesAreReportedAndTheExportGoesOn)
{
    // A project file whose tables lack the columns the look-ups need.
    sql("DROP TABLE LINKS;");
    sql("DROP TABLE PAGES;");
    // PAGES is rebuilt with only ID and URL, and LINKS is gone.
    sql("CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT);");
    sql("insert into PAGES (URL) values (?);", {"http://a.com/"});
    snapshot.internalUrls = {Page("http://a.com/", "6")};
    snapshot.titles = {{"A", "1"}, {"B", "1"}};

    QStringList errors;
    EXPECT_EQ(exported("internal-urls", "p.csv", &errors).split("\r\n")[1],
              "http://a.com/,6,0,,,,,0,,0,,0")
        << "missing columns read as empty";
    // The page table's look-up of missing columns adds no error.
    EXPECT_TRUE(errors.isEmpty());

    // Each of the two title look-ups fails on its own, so two errors are added and only the header
    // is written.
    EXPECT_EQ(exported("titles-with-urls", "t.csv", &errors), "Title,Count,URL\r\n");
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Exception raised with message: no such column")) << errors[0].toStdString();

    // With LINKS dropped, the plain backlinks file holds just the byte order mark, and one error
    // is recorded.
    EXPECT_EQ(exported("backlinks:http://a.com/", "b.txt", &errors), "");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("no such table")) << errors[0].toStdString();
}
