// The comparison of two crawls of 100,000 pages and 3,000,000 link rows each: the refresh
// benchmark's generated project against a copy of it with 1% of its pages changed (titles,
// word counts and contents, statuses that break the links to them, depths, pages dropped and
// added). Both projects are written once into the temporary folder and reused by later runs.
//
//   cmake --build build --target compare_bench && build/bench/compare_bench
#include "bench_project.h"
#include "compare/attached_projects.h"
#include "compare/compare_steps.h"
#include "compare/project_compare.h"
#include "lookup/detail_lookup.h"
#include "results/project_audit.h"
#include "store/sqlite_connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace pw
{
namespace
{

// Per hundred pages: one new title, one new text (word count and content hash), one deeper;
// per five hundred: one answering 500 instead of 200 (so the links to it break), one dropped and
// one added.
const char *const kChanges = R"(
UPDATE PAGES SET TITLE = TITLE || ' (new)' WHERE ID % 100 = 1 AND STATUSCODE IS NOT NULL;
UPDATE PAGES SET WORDCOUNT = WORDCOUNT + 5, CONTENTHASH = 'changed' || ID
  WHERE ID % 100 = 2 AND STATUSCODE IS NOT NULL;
UPDATE PAGES SET DEEP = DEEP + 1 WHERE ID % 100 = 3;
UPDATE PAGES SET STATUSCODE = 500 WHERE ID % 500 = 4 AND STATUSCODE = 200;
DELETE FROM PAGES WHERE ID % 500 = 5;
INSERT INTO PAGES (URL, TITLE, DESCRIPTION, H1TAG, WORDCOUNT, DEEP, CONTENTHASH, STATUSCODE,
  LOADTIME)
  SELECT URL || '-new', TITLE, DESCRIPTION, H1TAG, WORDCOUNT, DEEP, CONTENTHASH, STATUSCODE,
  LOADTIME FROM PAGES WHERE ID % 500 = 6;
)";

QString changedProject()
{
    const QString path = QDir::temp().filePath(QStringLiteral("pagewarden_compare_bench_v1.db"));
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    if (!QFile::copy(bench::generatedProject(), building))
        qFatal("cannot copy the generated project to %s", qPrintable(building));
    QString error;
    {
        SqliteConnection db;
        if (!db.open(building, SqliteConnection::OpenMode::ExistingFile, &error) ||
            !db.executeScript(QString::fromLatin1(kChanges), &error))
            qFatal("changing the copy: %s", qPrintable(error));
    }
    if (!QFile::rename(building, path))
        qFatal("cannot rename %s", qPrintable(building));
    return path;
}

// A copy of a project as it is saved after a finished crawl, with the look-up indexes that the
// completion adds (the one on the link targets among them).
QString withLookupIndexes(const QString &project)
{
    const QString path = project + QStringLiteral(".indexed");
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    if (!QFile::copy(project, building))
        qFatal("cannot copy %s", qPrintable(project));
    ProjectStore store;
    QString error;
    if (!store.loadProject(building, building, &error) || !CreateLookupIndexes(store, &error))
        qFatal("indexing %s: %s", qPrintable(building), qPrintable(error));
    store.closeKeepingFile();
    if (!QFile::rename(building, path))
        qFatal("cannot rename %s", qPrintable(building));
    return path;
}

// Argument 1: both projects with the look-up indexes; 0: without them (saved during a crawl).
std::pair<QString, QString> projects(const benchmark::State &state)
{
    if (state.range(0) == 0)
        return {bench::generatedProject(), changedProject()};
    return {withLookupIndexes(bench::generatedProject()), withLookupIndexes(changedProject())};
}

void BM_Compare(benchmark::State &state)
{
    const auto [before, after] = projects(state);
    CompareResult result;
    for (auto _ : state) {
        QString error;
        if (!CompareProjects(before, after, &result, &error))
            state.SkipWithError(qPrintable(error));
    }
    for (int k = 0; k < kCompareKindCount; ++k)
        state.counters[CompareKindName(CompareKind(k)).toStdString()] =
            double(result.counts[size_t(k)]);
}

// Each step on its own, one after the other on one thread, in milliseconds.
void BM_Steps(benchmark::State &state)
{
    const auto [before, after] = projects(state);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto lap = [&](const char *name) { state.counters[name] = double(clock.restart()); };
        AttachedProjects projects;
        std::vector<CompareRow> rows;
        QString error;
        bool indexability = false;
        if (!projects.open(before, after, &error))
            state.SkipWithError(qPrintable(error));
        lap("open");
        ComparePages(projects, &rows, &error);
        lap("pages");
        CompareIndexability(projects, &rows, &indexability, &error);
        lap("indexability");
        BrokenLinks links[2];
        ReadBrokenLinks(before, &links[0], &error);
        ReadBrokenLinks(after, &links[1], &error);
        CompareBrokenLinks(projects, links[0], links[1], &rows);
        lap("links");
        AuditLines lines[2];
        for (int side = 0; side < 2; ++side) {
            ProjectStore store;
            if (!store.openReadOnly(side ? after : before, &error) ||
                !AuditOfProject(store, &lines[side], &error))
                state.SkipWithError(qPrintable(error));
        }
        lap("two audits");
        CompareAuditLines(lines[0], lines[1], &rows);
        lap("audit lines");
    }
}

BENCHMARK(BM_Steps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Compare)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace pw

BENCHMARK_MAIN();
