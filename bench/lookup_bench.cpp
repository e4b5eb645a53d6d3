// The look-ups of the detail panes and the info windows on the generated project of 100,000
// pages and 3,000,000 link rows, with the look-up indexes the window builds once a crawl ends
// or a project is loaded (their one-time cost is BM_CreateLookupIndexes), and the time the GUI
// thread then spends showing the rows (BM_ShowRows: the pane's model takes them over).
//
//   cmake --build build --target lookup_bench && build/bench/lookup_bench
#include "bench_project.h"
#include "lookup/detail_lookup.h"
#include "store/project_store.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace pw
{
namespace
{

struct Project {
    ProjectStore store;
    Project()
    {
        QString error;
        const QString work = QDir::temp().filePath(QStringLiteral("pagewarden_lookup_bench.work"));
        if (!store.loadProject(bench::generatedProject(), work, &error))
            qFatal("load: %s", qPrintable(error));
    }
};

Project &project()
{
    static Project p;
    return p;
}

void BM_CreateLookupIndexes(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state) {
        QString error;
        if (!CreateLookupIndexes(p.store, &error))
            state.SkipWithError(qPrintable(error));
    }
}

// The most demanding key of each kind in this project.
void BM_Lookup(benchmark::State &state, DetailKind kind, QString key)
{
    Project &p = project();
    size_t rows = 0;
    for (auto _ : state) {
        const DetailRows found = LookUpDetail(p.store, kind, key);
        if (!found.ok)
            state.SkipWithError(qPrintable(found.error));
        rows = found.rows.size() + size_t(found.page.h1.size() + found.page.h2.size());
    }
    state.counters["rows"] = double(rows);
}

// The first registered runs first: the indexes exist for every look-up after it.
BENCHMARK(BM_CreateLookupIndexes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Lookup, page, DetailKind::Page, bench::pageUrl(4242))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, link_sources_internal, DetailKind::LinkSources, bench::pageUrl(4242))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, link_sources_external, DetailKind::LinkSources,
                  QStringLiteral("https://partner-17.example.org/"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, title_on_2000_pages, DetailKind::TitlePages,
                  QStringLiteral("Example Shop"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, description_empty, DetailKind::DescriptionPages, QString())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, h2_on_99000_pages, DetailKind::H2Pages, QStringLiteral("Details"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, h1_on_2_pages, DetailKind::H1Pages, QStringLiteral("Product 4242"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, anchor_targets, DetailKind::AnchorTargets,
                  QStringLiteral("anchor text 17"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, page_links_window, DetailKind::PageLinks, bench::pageUrl(4242))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, anchor_links_window, DetailKind::AnchorLinks,
                  QStringLiteral("anchor text 17"))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pw

BENCHMARK_MAIN();
