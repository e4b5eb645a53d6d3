/*
 * Tests ProjectStore, the SQLite store behind a project, end to end against real files in a
 * temporary folder. It covers opening a fresh crawl from a template database into a working file
 * or into memory, batches and single transactions, saving the project under a new name, loading a
 * project into a working copy, reading pages back with ReadProjectPages, and refusing project
 * files that are broken, hostile or left with a stale log. Helpers build databases and read the
 * results through the sqlite3 API and raw file bytes, so each outcome is checked independently of
 * the store. Every test gets its own temporary folder and a new store, and working() names the
 * working file inside that folder.
 */
#include "qstring_printer.h"
#include "store/project_pages.h"
#include "store/project_store.h"
#include "store/schema.h"
#include "store/signal_tables.h"
#include "store/statements.h"
#include "store/store_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace pw
{
namespace
{

// The empty project database in the build's binary folder; every crawl in these tests is opened
// from it.
const QString kTemplate = QStringLiteral(PW_BIN_DIR "/empty.db");
// Binds two values: URL, then DEEP.
const QString kInsertPage = QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);");
const QString kInsertLink =
    QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);");

// Returns empty bytes when the file cannot be opened, so comparisons against a missing file see an
// empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing ASSERT here returns only from this helper, not from the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds a project file with plain SQL through the sqlite3 API, as another program would.
void makeDatabase(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates the file when it does not exist yet, which lets tests build a project
    // from nothing.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // The message is copied before sqlite3_free, and it may be null when the statements succeed.
    const QString error = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    // Asserted after the close, so the connection is closed even when the SQL failed.
    ASSERT_EQ(rc, SQLITE_OK) << error.toStdString();
}

// Returns -1 when the query gives no row, which is distinct from 0 for an empty table. The table
// name is concatenated directly into the SQL, so it is used only with the tests' fixed names.
qint64 count(ProjectStore &store, const QString &table)
{
    StoreRecords rows;
    QString error;
    EXPECT_TRUE(store.query("SELECT COUNT(*) AS HOWMANY FROM " + table + ";", {}, &rows, &error))
        << error.toStdString();
    return rows.empty() ? -1 : rows.front().integer(0);
}

// The files in the test's folder whose names start with that of path: the file itself, and its
// log and log index or journal when there are any.
QStringList filesBeside(const QString &path)
{
    const QFileInfo file(path);
    // Sorted by name, so an open working file lists as "project1.db", "project1.db-shm",
    // "project1.db-wal".
    return file.dir().entryList({file.fileName() + "*"}, QDir::Files, QDir::Name);
}

// Bytes 18 and 19 of a database header: 1 and 1 in a rollback journal file, 2 and 2 in a file
// in write-ahead log mode.
QByteArray journalVersions(const QString &path)
{
    // A missing or short file gives fewer than two bytes, which never equals either marker below.
    return readAll(path).mid(18, 2);
}

const QByteArray kRollbackJournal("\x01\x01", 2);
const QByteArray kWriteAheadLog("\x02\x02", 2);

// Filters out names starting with "sqlite_" so only the store's own tables and indexes are
// compared, ordered by rowid in the order SQLite recorded them.
QStringList schemaOf(ProjectStore &store)
{
    StoreRecords rows;
    QString error;
    EXPECT_TRUE(store.query(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name NOT LIKE "
                                           "'sqlite_%' ORDER BY rowid;"),
                            {}, &rows, &error));
    QStringList sql;
    for (const StoreRecord &row : rows)
        sql.append(row.text(QStringLiteral("sql")));
    return sql;
}

class StoreTest : public ::testing::Test
{
  protected:
    // Joins a file name onto the test's temporary folder.
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QString working() const { return path(QStringLiteral("project1.db")); }

    // Declared before store, so store is destroyed first and is closed before the folder is
    // removed.
    QTemporaryDir dir;
    ProjectStore store;
    QString error;
};

TEST_F(StoreTest, TemplateAndMemoryDatabaseHoldExactlyTheSchemaStatements)
{
    QStringList expected;
    for (QString statement : SchemaStatements())
        expected.append(statement.chopped(1)); // SQLite keeps the text without the ";"
    // The signal tables come next, created when missing: SQLite drops "IF NOT EXISTS".
    for (QString statement : SignalTableStatements())
        expected.append(statement.chopped(1).replace(QStringLiteral("IF NOT EXISTS "), QString()));

    // Both the file mode and the memory mode must give the same schema text.
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error))
        << error.toStdString();
    EXPECT_EQ(schemaOf(store), expected);
    for (const char *table : {"PAGES", "LINKS", "TAGS"})
        EXPECT_EQ(count(store, table), 0) << table;

    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, kTemplate, working(), &error));
    EXPECT_EQ(schemaOf(store), expected);
    // The third statement keeps its tab between "ID" and INTEGER, which shows the text is stored
    // verbatim, whitespace included.
    EXPECT_TRUE(expected[2].contains(QStringLiteral("\"ID\"\tINTEGER")));
}

TEST_F(StoreTest, EachCrawlStartsEmptyOnTheSameWorkingFile)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));
    EXPECT_EQ(count(store, "PAGES"), 1);
    EXPECT_TRUE(QFile::exists(working()));

    // Reopening the same working file for a crawl discards the page written by the first crawl.
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    EXPECT_EQ(store.workingFile(), working());
    EXPECT_EQ(count(store, "PAGES"), 0);

    // Memory mode deletes the working file.
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, kTemplate, working(), &error));
    EXPECT_FALSE(QFile::exists(working()));
    EXPECT_FALSE(store.workingFileExists());
}

TEST_F(StoreTest, MemoryProjectIsSavedWholeIntoAFile)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, kTemplate, working(), &error));
    // The batch is still open when the save runs.
    store.beginBatch();
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));
    const QString saved = path("saved.db");
    // A file that already exists at the save path is replaced by the save.
    writeFile(saved, "an older file that is replaced");
    ASSERT_TRUE(store.saveProjectAs(saved, &error)) << error.toStdString();
    // Written after the save, so this row must not appear in the saved copy; the load below finds
    // 1 page, not 2.
    ASSERT_TRUE(store.execute(kInsertPage, {"http://b/", "1"}, &error));
    ASSERT_TRUE(store.commitBatch(&error));
    // After the save, no file with the ".saving" suffix is left beside the saved project.
    EXPECT_FALSE(QFile::exists(saved + ".saving"));

    // A memory project is saved with the rollback journal markers in its header.
    EXPECT_EQ(journalVersions(saved), kRollbackJournal);
    EXPECT_TRUE(filesBeside(working()).isEmpty()) << "a memory project has no files";

    ProjectStore copy;
    ASSERT_TRUE(copy.loadProject(saved, path("project2.db"), &error)) << error.toStdString();
    EXPECT_EQ(count(copy, "PAGES"), 1) << "the rows written before the save";

    // A save that cannot be written leaves the earlier file as it was.
    const QString folder = path("folder.db");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Saving onto a directory fails, the error names the path, and the directory is left in place.
    EXPECT_FALSE(store.saveProjectAs(folder, &error));
    EXPECT_TRUE(error.contains(folder)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A path whose folder does not exist also fails.
    EXPECT_FALSE(store.saveProjectAs(path("no/such/folder/x.db"), &error));
}

TEST_F(StoreTest, MissingTemplateIsAnOpenErrorAndCreatesNothing)
{
    // The template does not exist, so the open fails, the store stays closed and no working file
    // is created.
    EXPECT_FALSE(
        store.openForCrawl(DatabaseLocation::File, path("no-template.db"), working(), &error));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(QFile::exists(working()));
    EXPECT_TRUE(error.contains(QStringLiteral("unable to open database file")))
        << error.toStdString();
    // The open error is shown after the prefix "Exception raised with message:" and two carriage
    // returns.
    EXPECT_EQ(DatabaseOpenErrorMessage(error), "Exception raised with message:\r\r" + error);
    // No working file name: an error, not a temporary database.
    EXPECT_FALSE(store.openForCrawl(DatabaseLocation::File, kTemplate, QString(), &error));
    EXPECT_FALSE(store.isOpen());
}

TEST_F(StoreTest, ReadOnlyTemplateStillGivesAWritableWorkingFile)
{
    const QString readOnly = path("readonly-empty.db");
    ASSERT_TRUE(QFile::copy(kTemplate, readOnly));
    // The template is readable only by its owner; the working copy made from it must still accept
    // writes.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, readOnly, working(), &error));
    EXPECT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error)) << error.toStdString();
}

TEST_F(StoreTest, ValuesAreStoredVerbatimWithColumnAffinity)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    const QString hostile = QStringLiteral("It's'); DROP TABLE PAGES; --");
    // The hostile string is bound as a value, not spliced into the SQL, so PAGES still exists and
    // holds exactly one row afterwards.
    ASSERT_TRUE(store.execute(kInsertPage, {hostile, "2"}, &error));
    ASSERT_TRUE(store.execute(
        QStringLiteral("update PAGES SET TITLE=?, WORDCOUNT=?, STATUSCODE=? where URL=?;"),
        {QStringLiteral("Ünïcödé ✓ 'quoted'"), QString(), QStringLiteral("404"), hostile}, &error));

    StoreRecords rows;
    ASSERT_TRUE(store.query(QStringLiteral("SELECT *, typeof(DEEP) AS DT, typeof(WORDCOUNT) AS "
                                           "WT, typeof(TITLE) AS TT FROM PAGES where URL=?;"),
                            {hostile}, &rows, &error))
        << error.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    const StoreRecord &row = rows.front();
    EXPECT_EQ(row.text("url"), hostile); // names are matched ignoring case
    EXPECT_EQ(row.text("TITLE"), QStringLiteral("Ünïcödé ✓ 'quoted'"));
    EXPECT_EQ(row.integer("DEEP"), 2);
    EXPECT_EQ(row.text("DT"), "integer"); // '2' bound as text, stored as a number
    EXPECT_EQ(row.text("WT"), "text");    // an empty value stays empty text, not NULL
    // "404" is bound as text but read back as a number.
    EXPECT_EQ(row.integer("STATUSCODE"), 404);
    // An unknown column name is not an error; it reads as empty text and as 0.
    EXPECT_EQ(row.text("NOSUCHCOLUMN"), QString());
    EXPECT_EQ(row.integer("NOSUCHCOLUMN"), 0);
    EXPECT_EQ(count(store, "PAGES"), 1);
}

TEST_F(StoreTest, PageStatementsRunWithTheirValues)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    const QString queued = QStringLiteral("http://a.test/");
    const QString unknown = QStringLiteral("http://a.test/never-admitted");
    // InsertQueuedPage takes a URL and a depth and runs in a transaction of its own.
    ASSERT_TRUE(store.executeInTransaction(statements::InsertQueuedPage, {queued, "0"}, &error));

    bool found = false;
    // hasRow reports through found whether the statement returned any row.
    ASSERT_TRUE(store.hasRow(statements::SelectPageByUrl, {queued}, &found, &error));
    ASSERT_TRUE(found);
    // UpdatePage takes eight values with the page's URL last; the empty first value is the title
    // checked at 519.
    ASSERT_TRUE(store.execute(statements::UpdatePage,
                              {"", "d", "h1", "5", "AB", "200", "0.3", queued}, &error))
        << error.toStdString();
    ASSERT_TRUE(store.hasRow(statements::SelectPageByUrl, {unknown}, &found, &error));
    ASSERT_FALSE(found);
    ASSERT_TRUE(store.execute(statements::InsertFetchedPage,
                              {unknown, "t", "d", "", "0", "", "404", "0.0"}, &error))
        << error.toStdString();
    ASSERT_TRUE(store.execute("insert into TAGS (URL,TAG,VALUE) values (?,?,?);",
                              {queued, "H2", "  second line"}, &error));
    ASSERT_TRUE(store.execute("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);",
                              {queued, unknown, "dofollow", "Internal", "a"}, &error));

    StoreRecords rows;
    ASSERT_TRUE(
        store.query(QStringLiteral("SELECT URL, TITLE, typeof(TITLE) AS TT, DEEP, "
                                   "typeof(DEEP) AS DT, STATUSCODE FROM PAGES ORDER BY ID;"),
                    {}, &rows, &error));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("TT"), "text"); // an empty title is empty text, not NULL
    EXPECT_EQ(rows[0].integer("STATUSCODE"), 200);
    EXPECT_EQ(rows[1].text("URL"), unknown);
    EXPECT_EQ(rows[1].text("DT"), "null"); // a page stored without admission has no depth
    ASSERT_TRUE(store.query(QStringLiteral("SELECT VALUE FROM TAGS;"), {}, &rows, &error));
    EXPECT_EQ(rows.at(0).text("VALUE"), "  second line");
}

TEST_F(StoreTest, StatementErrorsComeBackAsText)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, kTemplate, working(), &error));
    // Each of three malformed statements fails: an unknown table, too few values for the
    // placeholders, and two statements in one string.
    EXPECT_FALSE(store.execute(QStringLiteral("insert into NOPE (A) values (?);"), {"x"}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no such table: NOPE"))) << error.toStdString();
    EXPECT_FALSE(store.execute(kInsertPage, {"only one value"}, &error));
    EXPECT_FALSE(
        store.execute(QStringLiteral("DELETE FROM PAGES; DELETE FROM LINKS;"), {}, &error));
    // StatementErrorMessage prefixes the text with "Exception raised with message: ".
    EXPECT_EQ(StatementErrorMessage(QStringLiteral("boom")), "Exception raised with message: boom");

    ProjectStore closed;
    // A store that was never opened refuses to execute.
    EXPECT_FALSE(closed.execute(kInsertPage, {"http://a/", "0"}, &error));
}

TEST_F(StoreTest, FailedTransactionRollsBackOnlyItselfInsideABatch)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    // The UNIQUE column lets one multi-row insert fail partway through.
    ASSERT_TRUE(store.execute(QStringLiteral("CREATE TABLE T (X UNIQUE);"), {}, &error));
    store.beginBatch();
    ASSERT_TRUE(store.executeInTransaction(kInsertPage, {"http://a/", "0"}, &error));
    // The second row of this insert collides: the statement fails after writing its first row.
    EXPECT_FALSE(store.executeInTransaction(QStringLiteral("insert into T (X) values (?),(?),(?);"),
                                            {"1", "2", "1"}, &error));
    ASSERT_TRUE(store.executeInTransaction(kInsertPage, {"http://b/", "1"}, &error));
    ASSERT_TRUE(store.commitBatch(&error)) << error.toStdString();
    EXPECT_EQ(count(store, "PAGES"), 2);
    // PAGES keeps both of its rows, committed with the batch, while T ends up empty: the failed
    // transaction undid its own first row without touching the batch around it.
    EXPECT_EQ(count(store, "T"), 0);
}

TEST_F(StoreTest, OtherConnectionsSeeAPageOnceItsBatchCommits)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    // A second, read-only connection that sees only what the store has committed.
    sqlite3 *reader = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(working().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    // Returns -1 if the count query fails to give a row.
    auto linksSeen = [reader] {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM LINKS", -1, &stmt, nullptr);
        const int rc = sqlite3_step(stmt);
        const int n = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return n;
    };

    store.beginBatch();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store.execute(
            kInsertLink, {"http://a/", "http://a/x", "dofollow", "Internal", "x"}, &error));
    // Inside the batch the store sees its own 3 rows, while the other connection sees none until
    // commitBatch.
    EXPECT_EQ(count(store, "LINKS"), 3); // the store's own readers see them at once
    EXPECT_EQ(linksSeen(), 0);
    ASSERT_TRUE(store.commitBatch(&error));
    EXPECT_EQ(linksSeen(), 3);
    // Outside a batch every statement commits by itself.
    ASSERT_TRUE(store.execute(kInsertLink, {"http://a/", "http://b/", "", "External", ""}, &error));
    // A single statement outside a batch is visible to the reader straight away.
    EXPECT_EQ(linksSeen(), 4);
    sqlite3_close(reader);
}

TEST_F(StoreTest, SaveCopiesEveryWrittenRowEvenInTheMiddleOfABatch)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    store.beginBatch();
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));
    const QString saved = path("saved.db");
    writeFile(saved, "an older file that is replaced");
    ASSERT_TRUE(store.saveProjectAs(saved, &error)) << error.toStdString();
    // The open working file keeps a log; the save copies it into the file first, so the copy is
    // the file itself, marked as the rollback journal file every saved project is.
    QByteArray expected = readAll(working());
    ASSERT_EQ(expected.mid(18, 2), kWriteAheadLog);
    expected.replace(18, 2, kRollbackJournal);
    // The saved bytes equal the working file's bytes except for header bytes 18 and 19.
    EXPECT_EQ(readAll(saved), expected);
    // The batch goes on after the save.
    ASSERT_TRUE(store.execute(kInsertPage, {"http://b/", "1"}, &error));
    ASSERT_TRUE(store.commitBatch(&error));

    ProjectStore copy;
    ASSERT_TRUE(copy.loadProject(saved, path("project2.db"), &error)) << error.toStdString();
    // The copy holds the row written before the save, even though its batch had not committed at
    // the time.
    EXPECT_EQ(count(copy, "PAGES"), 1);
    // Opened where it lies, only for reading: a file of its own, and nothing is made beside it.
    ProjectStore inPlace;
    ASSERT_TRUE(inPlace.openReadOnly(saved, &error)) << error.toStdString();
    EXPECT_EQ(count(inPlace, "PAGES"), 1);
    // openReadOnly creates no log or index files beside the saved file, either while it is open or
    // after close.
    EXPECT_EQ(filesBeside(saved), QStringList{"saved.db"});
    inPlace.close();
    EXPECT_EQ(filesBeside(saved), QStringList{"saved.db"});

    EXPECT_FALSE(store.saveProjectAs(path("no/such/folder/x.db"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(StoreTest, CloseDeletesTheWorkingFileUnlessAskedToKeepIt)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));
    // A working file in File mode has its -shm and -wal files beside it while it is open.
    EXPECT_EQ(filesBeside(working()),
              (QStringList{"project1.db", "project1.db-shm", "project1.db-wal"}));
    store.close();
    EXPECT_FALSE(store.isOpen());
    // close removes the working file together with the files beside it.
    EXPECT_TRUE(filesBeside(working()).isEmpty());
    store.close(); // a second close is harmless

    // A crawl into the project file itself keeps it, with every row (a batch still open
    // included), and the store's later close leaves it alone.
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    store.beginBatch();
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a/", "0"}, &error));
    // closeKeepingFile keeps the row from the still-open batch, and the close that follows leaves
    // the file where it is.
    store.closeKeepingFile();
    store.close();
    // A rollback journal file like any saved project, whole without a log beside it.
    EXPECT_EQ(filesBeside(working()), QStringList{"project1.db"});
    EXPECT_EQ(journalVersions(working()), kRollbackJournal);
    ProjectStore reopened;
    // Here the project and the working file are the same path.
    ASSERT_TRUE(reopened.loadProject(working(), working(), &error)) << error.toStdString();
    EXPECT_EQ(count(reopened, "PAGES"), 1);
    // Closed keeping the file, since the working file here is the project itself.
    reopened.closeKeepingFile();
}

// A process that ended without closing its connection leaves a log beside its file; SQLite reads
// such a log into whatever file then has that name. Whatever the store copies over a file must
// not take in the log of the file it replaced.
TEST_F(StoreTest, ALogLeftBesideAFileIsNotReadIntoTheCopyThatReplacesIt)
{
    // A log holding a PAGES row, put back beside its file after the connection closed.
    const auto leaveLog = [this](const QString &file) {
        // Starts from a fresh copy of the template, so the file itself has no PAGES rows.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(kTemplate, file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        // With automatic checkpoints turned off, the inserted row stays in the -wal file rather
        // than the database file.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                               "insert into PAGES (URL,DEEP) values ('http://stale/', 0);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The log is copied aside before the close, because the last connection to close
        // checkpoints the log and removes it.
        ASSERT_TRUE(QFile::copy(file + "-wal", path("kept-wal")));
        sqlite3_close(db);
        // Puts the log back, so the file now lies beside a log holding the stale row.
        ASSERT_TRUE(QFile::rename(path("kept-wal"), file + "-wal"));
    };
    const QString project = path("site.db");
    ASSERT_TRUE(QFile::copy(kTemplate, project));
    QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    makeDatabase(project, "insert into PAGES (URL,DEEP) values ('http://kept/', 0);");

    leaveLog(working());
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error))
        << error.toStdString();
    // A new crawl over a file with a stale log still starts empty.
    EXPECT_EQ(count(store, "PAGES"), 0) << "a new crawl";

    leaveLog(working());
    ASSERT_TRUE(store.loadProject(project, working(), &error)) << error.toStdString();
    std::vector<TInternalUrl> pages;
    ASSERT_TRUE(ReadProjectPages(store, &pages, &error)) << error.toStdString();
    ASSERT_EQ(pages.size(), 1u);
    // Only the project's own row is read; the stale row from the working file's log is not.
    EXPECT_EQ(pages[0].FPage, "http://kept/");

    const QString saved = path("saved.db");
    leaveLog(saved);
    // The save replaces a file that has a stale log beside it, and the reopened copy shows the log
    // was not read into it.
    ASSERT_TRUE(store.saveProjectAs(saved, &error)) << error.toStdString();
    ProjectStore reopened;
    ASSERT_TRUE(reopened.openReadOnly(saved, &error)) << error.toStdString();
    pages.clear();
    ASSERT_TRUE(ReadProjectPages(reopened, &pages, &error)) << error.toStdString();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].FPage, "http://kept/");
}

TEST_F(StoreTest, LoadReadsPagesByColumnNameAndLeavesTheSourceAlone)
{
    const QString project = path("site.db");
    ASSERT_TRUE(QFile::copy(kTemplate, project));
    QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // DEEP, WORDCOUNT and STATUSCODE are inserted as text, and LOADTIME as "0,4" with a comma.
    makeDatabase(project,
                 "insert into PAGES (URL,DEEP) values ('https://a.test/x/', '1');"
                 "insert into PAGES (URL,TITLE,WORDCOUNT,DEEP,CONTENTHASH,STATUSCODE,LOADTIME) "
                 "values ('http://a.test/', 'T', '12', '0', 'AB', '200', '0,4');");
    const QByteArray before = readAll(project);

    ASSERT_TRUE(store.loadProject(project, working(), &error)) << error.toStdString();
    std::vector<TInternalUrl> pages;
    ASSERT_TRUE(ReadProjectPages(store, &pages, &error)) << error.toStdString();
    ASSERT_EQ(pages.size(), 2u);
    // A queued page: NULLs read as empty text and 0.
    EXPECT_EQ(pages[0].FPage, "https://a.test/x/");
    EXPECT_EQ(pages[0].FLength, "9");
    EXPECT_EQ(pages[0].FDeep, 1);
    EXPECT_EQ(pages[0].FWords, 0);
    EXPECT_EQ(pages[0].FResponse, QString());
    EXPECT_EQ(pages[0].FTime, QString());
    EXPECT_EQ(pages[1].FResponse, "200");
    EXPECT_EQ(pages[1].FWords, 12);
    // LOADTIME comes back as the stored text, comma included.
    EXPECT_EQ(pages[1].FTime, "0,4");
    EXPECT_EQ(pages[1].FContentHash.toString(), "AB");

    // Writes go to the working copy only.
    ASSERT_TRUE(store.execute(kInsertPage, {"http://a.test/y", "1"}, &error));
    // The source file's bytes are unchanged after the load and a write, so writes reach only the
    // working copy.
    EXPECT_EQ(readAll(project), before);
}

TEST_F(StoreTest, OlderProjectWithoutSomeColumnsStillLoads)
{
    const QString project = path("old.db");
    // A PAGES table with just ID, URL and DEEP.
    makeDatabase(project, "CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT, DEEP INTEGER);"
                          "insert into PAGES (URL,DEEP) values ('http://old.test/', 3);");
    ASSERT_TRUE(store.loadProject(project, working(), &error)) << error.toStdString();
    std::vector<TInternalUrl> pages;
    ASSERT_TRUE(ReadProjectPages(store, &pages, &error));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].FPage, "http://old.test/");
    EXPECT_EQ(pages[0].FDeep, 3);
    // The missing WORDCOUNT reads as 0 and the missing hash as empty.
    EXPECT_EQ(pages[0].FWords, 0);
    EXPECT_TRUE(pages[0].FContentHash.isEmpty());
}

TEST_F(StoreTest, BrokenProjectFilesGiveClearErrors)
{
    const QString garbage = path("garbage.db");
    writeFile(garbage, QByteArray("this is a text file, not a database\n").repeated(200));
    const QString noPages = path("nopages.db");
    makeDatabase(noPages, "CREATE TABLE OTHER (A TEXT);");
    const QString truncated = path("truncated.db");
    // Keeps only the template's first 5000 bytes.
    writeFile(truncated, readAll(kTemplate).left(5000));

    struct Case {
        QString file;
        // Whether loadProject succeeds; for noPages it does, and the failure comes later from
        // ReadProjectPages.
        bool opens;
        QString errorPart;
    };
    const Case cases[] = {
        {path("missing.db"), false, "No such file or directory"},
        {garbage, false, "file is not a database"},
        {truncated, false, "database disk image is malformed"},
        {noPages, true, "no such table: PAGES"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ProjectStore loaded;
        QString openError;
        ASSERT_EQ(loaded.loadProject(c.file, working(), &openError), c.opens);
        std::vector<TInternalUrl> pages;
        QString readError;
        if (c.opens) {
            EXPECT_FALSE(ReadProjectPages(loaded, &pages, &readError));
        }
        EXPECT_TRUE(pages.empty());
        // Checks the read error when the load succeeded, and the open error otherwise.
        EXPECT_TRUE((c.opens ? readError : openError).contains(c.errorPart))
            << (c.opens ? readError : openError).toStdString();
    }
}

// The user chose the project file, never the working copy: a failure names the project, and a
// working copy that cannot be written is a failure, not a stale or missing file opened later.
TEST_F(StoreTest, AProjectThatCannotBeReadOrCopiedIsNamedInTheError)
{
    const QString project = path("site.db");
    ASSERT_TRUE(QFile::copy(kTemplate, project));
    const QString garbage = path("garbage.db");
    writeFile(garbage, QByteArray("not a database\n").repeated(500));
    struct Case {
        QString file;
        QString workingFile;
        QString reason;
    };
    const Case cases[] = {
        {path("missing.db"), working(), "No such file or directory"},
        {dir.path(), working(), "file to open is a directory"},
        {garbage, working(), "file is not a database"},
        {project, path("no/such/folder/project1.db"), "cannot copy it to the working file: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A working copy of an earlier load is not what a failed load leaves open.
        ASSERT_TRUE(store.loadProject(project, working(), &error)) << error.toStdString();
        EXPECT_FALSE(store.loadProject(c.file, c.workingFile, &error));
        EXPECT_FALSE(store.isOpen());
        // The error begins with the project's own path and the reason, for example "cannot open
        // project …/missing.db: No such file or directory".
        EXPECT_TRUE(error.startsWith("cannot open project " + c.file + ": " + c.reason))
            << error.toStdString();
        // The working file's name does not appear in the message.
        EXPECT_FALSE(error.contains(QFileInfo(c.workingFile).fileName())) << error.toStdString();
    }
}

// A view can make the plain "SELECT * FROM PAGES" of a load run for ever, and a trigger writes
// on the reader's behalf: such files are refused before any query runs.
TEST_F(StoreTest, ProjectsWithViewsOrTriggersAreRefusedAtOnce)
{
    struct Case {
        const char *name;
        const char *sql;
        QString reason;
    };
    // The lowercase "tags" view shows that the check for view names ignores case; the extra view
    // and the trigger are refused whatever their names.
    const Case cases[] = {
        {"endless.db",
         "CREATE TABLE LINKS (ID INTEGER PRIMARY KEY, URL TEXT, LINK TEXT);"
         "CREATE TABLE TAGS (ID INTEGER PRIMARY KEY, URL TEXT, TAG TEXT, VALUE TEXT);"
         "CREATE VIEW PAGES AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r) "
         "SELECT n AS ID, 'http://s/' || n AS URL, 0 AS DEEP FROM r;",
         "PAGES is a view, not a table"},
        {"lowercase.db",
         "CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT);"
         "CREATE VIEW tags AS SELECT 1 AS ID, '' AS URL, 'H1' AS TAG, '' AS VALUE;",
         "tags is a view, not a table"},
        {"extraview.db",
         "CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT);"
         "CREATE VIEW SUMMARY AS SELECT COUNT(*) FROM PAGES;",
         "it holds a view (SUMMARY), which a project never does"},
        {"trigger.db",
         "CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT);"
         "CREATE TABLE LOG (X TEXT);"
         "CREATE TRIGGER stamp AFTER INSERT ON PAGES BEGIN INSERT INTO LOG VALUES (NEW.URL); END;",
         "it holds a trigger (stamp), which a project never does"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = path(QString::fromLatin1(c.name));
        makeDatabase(project, c.sql);
        ProjectStore loaded;
        QString openError;
        EXPECT_FALSE(loaded.loadProject(project, working(), &openError));
        // The whole message is compared, not just part of it.
        EXPECT_EQ(openError, "cannot open project " + project + ": " + c.reason);
        EXPECT_FALSE(loaded.isOpen());
    }
}

TEST_F(StoreTest, ProjectFilesCannotRewriteTheSchemaOrLoadExtensions)
{
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, working(), &error));
    ASSERT_TRUE(store.execute(QStringLiteral("PRAGMA writable_schema=ON;"), {}, &error));
    EXPECT_FALSE(store.execute(
        QStringLiteral("UPDATE sqlite_schema SET sql='CREATE TABLE PAGES (X)' WHERE name='PAGES';"),
        {}, &error));
    EXPECT_FALSE(store.execute(QStringLiteral("SELECT load_extension(?);"), {"/tmp/x.so"}, &error));
    // Checks the error from load_extension, the last call made.
    EXPECT_TRUE(error.contains(QStringLiteral("not authorized"))) << error.toStdString();
}

TEST_F(StoreTest, WorkingFileNameIsARandomProjectFileInTheFolder)
{
    // Draws a name in the given folder.
    const QString name = DrawWorkingFileName(dir.path());
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    const auto match = QRegularExpression(QStringLiteral("^project(\\d+)\\.db$"))
                           .match(QFileInfo(name).fileName());
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    // The drawn number is at most 999998.
    EXPECT_LE(match.captured(1).toInt(), 999998);
    // The name is taken at once, so an instance starting at the same moment draws another.
    EXPECT_TRUE(QFileInfo(name).isFile());
    // The file is created empty at once, so a second draw cannot return the same name.
    EXPECT_EQ(QFileInfo(name).size(), 0);
    EXPECT_NE(DrawWorkingFileName(dir.path()), name);

    // A crawl copies the template over it; an unused one is released, a used one is kept.
    const QString used = DrawWorkingFileName(dir.path());
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, kTemplate, used, &error))
        << error.toStdString();
    // Releasing a name that a crawl has filled keeps the file, whereas releasing the unused name
    // deletes it.
    ReleaseWorkingFileName(used);
    EXPECT_TRUE(QFileInfo(used).size() > 0);
    ReleaseWorkingFileName(name);
    EXPECT_FALSE(QFile::exists(name));
    store.close();
    // The store's close removes the used working file.
    EXPECT_FALSE(QFile::exists(used));
}

} // namespace
} // namespace pw
