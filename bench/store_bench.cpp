// The store's share of a crawl: for each page what the crawler writes, the way it writes it
// (admission inserts in their own transaction, the page's row looked up and updated, its
// headings and ~60 link rows), on a file-mode working database made from the template.
//
//   build/bench/store_bench --benchmark_counters_tabular=true
//
// BM_Store is the store as the crawler uses it (page batches, cached statements, the scratch
// pragmas). The BM_Raw_* variants run the same statements through a bare connection to show
// what each choice is worth; BM_Raw_SyncPerRow is the default SQLite set-up with a commit and
// a disk sync per row, measured on fewer pages because it is so slow.
#include "store/project_store.h"
#include "store/schema.h"
#include "store/sqlite_connection.h"
#include "store/statements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

namespace
{

// Rows written for each page. Each page also admits one new URL, until 10% more URLs than pages
// exist.
constexpr int kLinksPerPage = 60;
constexpr int kHeadingsPerPage = 6;
constexpr int kAdmittedPerPage = 1; // ~10,700 URLs for 10,000 pages on the benchmark site

// References to the store's own statement texts, so the raw variants run the same SQL as the
// store.
const QString &kInsertPage = pw::statements::InsertQueuedPage;
const QString &kSelectPage = pw::statements::SelectPageByUrl;
const QString &kUpdatePage = pw::statements::UpdatePage;
// One statement per row: what the variants below compare (the crawl itself writes these rows
// with multi-row inserts).
const QString kInsertTag = QStringLiteral("insert into TAGS (URL,TAG,VALUE) values (?,?,?);");
const QString kInsertLink =
    QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);");

// Distinct for every n. Only the section (n % 8) and topic (n % 97) folders repeat.
QString pageUrl(int n)
{
    return QStringLiteral("http://127.0.0.1:8731/section-%1/topic-%2/page-%3.html")
        .arg(n % 8)
        .arg(n % 97)
        .arg(n);
}

// The statements of one crawl, against whichever way of running them a variant picks.
struct Writer {
    // execute runs one statement. executeInTransaction runs one in a transaction of its own.
    // hasRow reports whether a query returns any row. pageBegin and pageEnd bracket each page's
    // writes.
    std::function<bool(const QString &, const QStringList &)> execute;
    std::function<bool(const QString &, const QStringList &)> executeInTransaction;
    std::function<bool(const QString &, const QStringList &)> hasRow;
    std::function<void()> pageBegin;
    std::function<void()> pageEnd;
};

// Average microseconds per page over the first and last tenth of the pages, and the whole crawl in
// seconds.
struct CrawlTimes {
    double firstUsPerPage = 0;
    double lastUsPerPage = 0;
    double totalSeconds = 0;
};

CrawlTimes crawl(Writer &w, int pages)
{
    QElapsedTimer total;
    total.start();
    int admitted = 0;
    // Page 0 is admitted before the loop. Every page then admits one more, so by the time page p
    // is reached, pages 0..p are already admitted and its look-up finds its row.
    w.executeInTransaction(kInsertPage, {pageUrl(admitted++), "0"});
    // Tenth of the pages, at least one: 2000 pages give 200 and 5 pages give 1.
    const int window = std::max(1, pages / 10);
    qint64 firstNs = 0;
    qint64 lastNs = 0;
    for (int page = 0; page < pages; ++page) {
        QElapsedTimer timer;
        timer.start();
        const QString url = pageUrl(page);
        w.pageBegin();
        bool exists = w.hasRow(kSelectPage, {url});
        if (exists) {
            // Fills the admitted row with the fetched page's values. The URL is last because it is
            // the WHERE value of UpdatePage.
            w.execute(kUpdatePage, {QStringLiteral("Title of page %1").arg(page),
                                    QStringLiteral("A description of this page"),
                                    QStringLiteral("Heading %1").arg(page), QStringLiteral("812"),
                                    QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"),
                                    QStringLiteral("200"), QStringLiteral("0.1"), url});
        }
        for (int h = 0; h < kHeadingsPerPage; ++h)
            w.execute(kInsertTag, {url, QStringLiteral("H%1").arg(1 + h % 4),
                                   QStringLiteral("Heading text %1").arg(h)});
        for (int l = 0; l < kLinksPerPage; ++l) {
            // Targets run over 10% more URLs than are crawled. With 2000 pages the range is 2200,
            // and page 100's link 3 points to (3100 + 51) % 2200 = 951.
            const int target = (page * 31 + l * 17) % (pages + pages / 10);
            w.execute(kInsertLink,
                      {url, pageUrl(target), QStringLiteral("dofollow"), QStringLiteral("Internal"),
                       QStringLiteral("Anchor text %1").arg(l)});
            // Only the first link of each page admits a URL, and admissions stop at pages + pages
            // / 10. The value passed after the URL is 1 + page / 300.
            if (l < kAdmittedPerPage && admitted < pages + pages / 10)
                w.executeInTransaction(kInsertPage,
                                       {pageUrl(admitted++), QString::number(1 + page / 300)});
        }
        w.pageEnd();
        // The page's time includes pageEnd, so a batch commit counts toward the page that closes
        // it.
        const qint64 ns = timer.nsecsElapsed();
        if (page < window)
            firstNs += ns;
        if (page >= pages - window)
            lastNs += ns;
    }
    // Nanoseconds to microseconds, averaged over the window.
    return {firstNs / 1000.0 / window, lastNs / 1000.0 / window, total.nsecsElapsed() / 1e9};
}

// Reports the times of the last iteration run.
void report(benchmark::State &state, const CrawlTimes &t, int pages)
{
    state.counters["pages_per_s"] = pages / t.totalSeconds;
    state.counters["us_per_page_first10pct"] = t.firstUsPerPage;
    state.counters["us_per_page_last10pct"] = t.lastUsPerPage;
}

// The template is written on the first call for this temporary folder. Later iterations reuse the
// file.
QString templatePath(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("empty.db"));
    if (!QFile::exists(path))
        pw::WriteTemplateDatabase(path, nullptr);
    return path;
}

// Opening the store is done with timing paused, so only the crawl's writes are measured.
void runStore(benchmark::State &state, pw::DatabaseLocation location)
{
    const int pages = int(state.range(0));
    QTemporaryDir dir;
    CrawlTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        pw::ProjectStore store;
        QString error;
        if (!store.openForCrawl(location, templatePath(dir),
                                dir.filePath(QStringLiteral("project1.db")), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        Writer w{
            [&](const QString &sql, const QStringList &v) {
                return store.execute(sql, v, nullptr);
            },
            [&](const QString &sql, const QStringList &v) {
                return store.executeInTransaction(sql, v, nullptr);
            },
            [&](const QString &sql, const QStringList &v) {
                bool found = false;
                // Only found is used. If the query fails, found stays false and the page is
                // treated as not admitted.
                store.hasRow(sql, v, &found, nullptr);
                return found;
            },
            [&] { store.beginBatch(); },
            [&] { store.commitBatch(); },
        };
        state.ResumeTiming();
        times = crawl(w, pages);
    }
    report(state, times, pages);
}
void BM_Store(benchmark::State &state)
{
    runStore(state, pw::DatabaseLocation::File);
}
// The argument is the number of pages crawled.
BENCHMARK(BM_Store)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StoreMemory(benchmark::State &state)
{
    runStore(state, pw::DatabaseLocation::Memory);
}
BENCHMARK(BM_StoreMemory)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bench's own text building without any store, to subtract from the figures above.
void BM_NoStore(benchmark::State &state)
{
    // Every call does nothing and returns true, so hasRow reports a row and the update's strings
    // are still built. This leaves only the bench's own text work.
    const int pages = int(state.range(0));
    CrawlTimes times;
    auto none = [](const QString &, const QStringList &) { return true; };
    Writer w{none, none, none, [] {}, [] {}};
    for (auto _ : state)
        times = crawl(w, pages);
    report(state, times, pages);
}
BENCHMARK(BM_NoStore)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same statements through a bare connection with a chosen set-up.
struct RawOptions {
    // A script run right after opening. batchPerPage wraps each page in BEGIN and COMMIT.
    // cacheStatements chooses the connection's execute over preparing each statement anew.
    const char *pragmas;
    bool batchPerPage;
    bool cacheStatements;
};

void runRaw(benchmark::State &state, const RawOptions &options)
{
    const int pages = int(state.range(0));
    QTemporaryDir dir;
    CrawlTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = dir.filePath(QStringLiteral("raw.db"));
        // QFile::copy does not overwrite an existing file, so the old copy is removed first and
        // each iteration starts from the empty template.
        QFile::remove(file);
        QFile::copy(templatePath(dir), file);
        pw::SqliteConnection connection;
        QString error;
        if (!connection.open(file, pw::SqliteConnection::OpenMode::ExistingFile, &error) ||
            !connection.executeScript(QString::fromLatin1(options.pragmas), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        sqlite3 *db = connection.handle();
        // Without the cache every statement is prepared, run and finalized anew.
        auto uncached = [db](const QString &sql, const QStringList &values, bool *row) {
            sqlite3_stmt *stmt = nullptr;
            const QByteArray text = sql.toUtf8();
            sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
            for (int i = 0; i < values.size(); ++i)
                sqlite3_bind_text16(stmt, i + 1, values[i].utf16(), int(values[i].size() * 2),
                                    SQLITE_STATIC);
            const int rc = sqlite3_step(stmt);
            // A single step is enough to tell whether the query has a row.
            if (row)
                *row = rc == SQLITE_ROW;
            sqlite3_finalize(stmt);
            // SQLITE_ROW is success as well as SQLITE_DONE, since look-ups stop after their first
            // row.
            return rc == SQLITE_DONE || rc == SQLITE_ROW;
        };
        auto exec = [&](const QString &sql, const QStringList &v) {
            return options.cacheStatements ? connection.execute(sql, v, nullptr)
                                           : uncached(sql, v, nullptr);
        };
        Writer w{
            exec,
            [&](const QString &sql, const QStringList &v) {
                // Outside a page batch the savepoint is a transaction of its own. Inside BEGIN it
                // only nests, so the page's COMMIT still decides.
                connection.execute(QStringLiteral("SAVEPOINT a;"), {}, nullptr);
                const bool ok = exec(sql, v);
                connection.execute(QStringLiteral("RELEASE a;"), {}, nullptr);
                return ok;
            },
            [&](const QString &sql, const QStringList &v) {
                bool found = false;
                if (options.cacheStatements) {
                    connection.query(
                        sql, v,
                        [&](const pw::StoreCursor &) {
                            found = true;
                            // Returning false stops the query after its first row.
                            return false;
                        },
                        nullptr);
                } else {
                    uncached(sql, v, &found);
                }
                return found;
            },
            [&] {
                // Without a page batch, every statement commits on its own.
                if (options.batchPerPage)
                    connection.executeScript(QStringLiteral("BEGIN;"), nullptr);
            },
            [&] {
                if (options.batchPerPage)
                    connection.executeScript(QStringLiteral("COMMIT;"), nullptr);
            },
        };
        state.ResumeTiming();
        times = crawl(w, pages);
    }
    report(state, times, pages);
}

void BM_Raw_SyncPerRow(benchmark::State &state)
{
    // SQLite's defaults with a sync on each commit, and no page batches: 20 pages only.
    runRaw(state, {"PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", false, true});
}
BENCHMARK(BM_Raw_SyncPerRow)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Raw_NoSyncPerRow(benchmark::State &state)
{
    // Sync turned off, but still one commit per row.
    runRaw(state, {"PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;", false, true});
}
BENCHMARK(BM_Raw_NoSyncPerRow)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Raw_BatchMemoryJournal(benchmark::State &state)
{
    // The three batched variants that follow differ only in journal mode, so the journal's share
    // can be read off.
    runRaw(state, {"PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;", true, true});
}
BENCHMARK(BM_Raw_BatchMemoryJournal)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_BatchWal(benchmark::State &state)
{
    runRaw(state, {"PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;", true, true});
}
BENCHMARK(BM_Raw_BatchWal)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_BatchDeleteJournal(benchmark::State &state)
{
    runRaw(state, {"PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;", true, true});
}
BENCHMARK(BM_Raw_BatchDeleteJournal)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_BatchExclusiveLock(benchmark::State &state)
{
    // Same as the memory journal batch, but the database lock is kept for the whole connection.
    runRaw(state, {"PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY; "
                   "PRAGMA synchronous=OFF;",
                   true, true});
}
BENCHMARK(BM_Raw_BatchExclusiveLock)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_BatchUncached(benchmark::State &state)
{
    // Same as the memory journal batch, but every statement is prepared and finalized again.
    runRaw(state, {"PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;", true, false});
}
BENCHMARK(BM_Raw_BatchUncached)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object lives for the whole run. benchmark::Initialize then reads its own
    // flags, such as --benchmark_counters_tabular, from the command line.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
