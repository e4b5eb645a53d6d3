// Exports of a 100,000-page project: the per-page table (one store look-up per page), the two
// "with URLs" exports (one look-up per distinct title or description), the sitemap and a list.
//
//   build/bench/export_bench --benchmark_min_time=1
#include "export/export_kind.h"
#include "export/store_export_lookup.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace pw;

namespace
{

constexpr int PageCount = 100000;

// Members are destroyed in reverse order, so the store is closed before the temporary folder that
// holds its file is removed.
struct Project {
    QTemporaryDir dir;
    ProjectStore store;
    // The in-memory lists that BuildExport reads together with the store look-ups.
    ResultSnapshot snapshot;
};

// 100,000 fetched pages; one title in ten shared by ten pages, the rest unique, so the Titles
// list has 91,000 rows; every page has two H1 texts.
Project &TheProject()
{
    // A function-local static, so the 100,000 rows are built by the first benchmark that runs and
    // shared by all later ones.
    static std::unique_ptr<Project> project = [] {
        auto p = std::make_unique<Project>();
        QString error;
        // A working file from the built template, as the program crawls; memory without it.
        const QString templatePath =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/empty.db");
        // First tries a working file copied from the template beside the executable, then falls
        // back to a memory database; the process aborts only when both fail.
        if (!p->store.openForCrawl(DatabaseLocation::File, templatePath, p->dir.filePath("w.db"),
                                   &error) &&
            !p->store.openForCrawl(DatabaseLocation::Memory, QString(), p->dir.filePath("w.db"),
                                   &error)) {
            std::fprintf(stderr, "store: %s\n", qPrintable(error));
            std::abort();
        }
        QHash<QString, int> titleCounts;
        {
            // The batch's scope covers only the insert loop, which ends before the title counts
            // are turned into rows.
            StoreBatch batch(p->store);
            for (int i = 0; i < PageCount; ++i) {
                const QString url = QStringLiteral("https://www.example.com/category-%1/page-%2")
                                        .arg(i % 50)
                                        .arg(i);
                // Pages 0, 10, …, 90 all get "Shared title 0". That gives 1000 shared titles of
                // ten pages each, plus 90,000 unique titles, for 91,000 rows.
                const QString title = i % 10 == 0
                                          ? QStringLiteral("Shared title %1").arg(i / 100)
                                          : QStringLiteral("Product %1 | Example Shop").arg(i);
                const QString description =
                    QStringLiteral("Buy product %1 today; free delivery, \"best\" price.").arg(i);
                // The H1 value holds two texts separated by CRLF, which gives each page its two H1
                // texts.
                p->store.execute(
                    QStringLiteral("insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,DEEP,"
                                   "CONTENTHASH,STATUSCODE,LOADTIME) values (?,?,?,?,?,?,?,?,?);"),
                    {url, title, description, QStringLiteral("Product %1\r\nReviews").arg(i),
                     QStringLiteral("640"), QStringLiteral("2"), QString::number(i),
                     QStringLiteral("200"), QStringLiteral("0.3")},
                    &error);
                ++titleCounts[title];
                TInternalUrl entry;
                entry.FPage = url;
                entry.FLength = QString::number(UrlLengthNoScheme(url));
                entry.FResponse = QStringLiteral("200");
                entry.FTime = QStringLiteral("0.3");
                entry.FWords = 640;
                entry.FDeep = 2;
                p->snapshot.internalUrls.push_back(entry);
                p->snapshot.descriptions.push_back({description, QStringLiteral("1")});
                // The third field cycles through 1 to 7 with the page index.
                p->snapshot.foundLinks.push_back(
                    {url, QStringLiteral("Internal"), QString::number(i % 7 + 1), QString()});
            }
        }
        // The rows come out in QHash order, which is arbitrary; each count is 1 for a unique title
        // and 10 for a shared one.
        for (auto it = titleCounts.cbegin(); it != titleCounts.cend(); ++it)
            p->snapshot.titles.push_back({it.key(), QString::number(it.value())});
        return p;
    }();
    return *project;
}

// The export kind comes from the request, while the two internal-urls benchmarks differ only in
// the file name passed here (".csv" against ".txt").
void RunExport(benchmark::State &state, const char *kind, const char *fileName)
{
    Project &project = TheProject();
    StoreExportLookup lookup(project.store);
    const ExportRequest request = *ParseExportKind(QString::fromLatin1(kind));
    qint64 bytes = 0;
    for (auto _ : state) {
        const ExportOutcome out =
            BuildExport(request, QString::fromLatin1(fileName), project.snapshot, lookup, u',');
        // A missing byte array or any reported error ends the benchmark, and the loop is not timed
        // further.
        if (!out.bytes || !out.errors.isEmpty()) {
            state.SkipWithError("export failed");
            return;
        }
        // Only the last iteration's size is kept, so MB reports the size of one export, not a
        // total.
        bytes = out.bytes->size();
        // Keeps the build from being optimized away as unused.
        benchmark::DoNotOptimize(out.bytes->constData());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_InternalUrlsTable(benchmark::State &state)
{
    RunExport(state, "internal-urls", "p.csv");
}
void BM_InternalUrlsPlain(benchmark::State &state)
{
    RunExport(state, "internal-urls", "p.txt");
}
void BM_TitlesWithUrls(benchmark::State &state)
{
    RunExport(state, "titles-with-urls", "t.csv");
}
void BM_DescriptionsWithUrls(benchmark::State &state)
{
    RunExport(state, "descriptions-with-urls", "d.csv");
}
void BM_SitemapXml(benchmark::State &state)
{
    RunExport(state, "sitemap", "s.xml");
}
void BM_LinksCsv(benchmark::State &state)
{
    RunExport(state, "links", "l.csv");
}

BENCHMARK(BM_InternalUrlsTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InternalUrlsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitlesWithUrls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionsWithUrls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SitemapXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinksCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Needed before TheProject runs, since it takes the template path from applicationDirPath.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
