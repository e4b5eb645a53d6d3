// One refresh of the result views on a project of 100,000 pages and 3,000,000 link rows: the
// time of each grouped query, of the audit (with its ordered PAGES query) and of the whole
// refresh. The project is generated once into the temporary folder and reused by later runs.
//
//   cmake --build build --target refresh_bench && build/bench/refresh_bench
#include "audit/audit_rules.h"
#include "audit/audit_store_source.h"
#include "bench_project.h"
#include "results/result_queries.h"
#include "results/result_refresh.h"
#include "results/result_tally.h"
#include "store/project_store.h"
#include "threads/thread_cpu.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>

namespace pw
{
namespace
{

using bench::generatedProject;
using bench::kPages;
using bench::pageUrl;

// The project and the page list of the loaded project, shared by every benchmark.
struct Project {
    // Opened from the generated project, with a working copy in the temporary folder.
    ProjectStore store;
    // The page list a loaded project holds, rebuilt in memory from pageUrl rather than read from
    // the store.
    InternalUrlList urls;
    FoundLinkList links;
    CategoryList categories;

    Project()
    {
        QString error;
        const QString work = QDir::temp().filePath(QStringLiteral("pagewarden_refresh_bench.work"));
        // qFatal stops the process if loading fails, so every benchmark can count on a loaded
        // store.
        if (!store.loadProject(generatedProject(), work, &error))
            qFatal("load: %s", qPrintable(error));
        for (int i = 0; i < kPages; ++i) {
            TInternalUrl entry;
            entry.FPage = pageUrl(i);
            entry.FLength = QString::number(UrlLengthNoScheme(entry.FPage));
            entry.FDeep = 1 + i % 4;
            // Only the first kPages - 1000 entries get a status, time, word count and content
            // digest; the last 1000 keep the defaults of TInternalUrl.
            if (i < kPages - 1000) {
                // Every 97th page is a 404: pages 0, 97, 194 and so on.
                entry.FResponse = i % 97 == 0 ? QStringLiteral("404") : QStringLiteral("200");
                entry.FTime = QStringLiteral("0.4");
                entry.FWords = 150 + i % 900;
                // Hashes i % 95000 written as 40 zero-padded hex digits. Pages i and i + 95000
                // therefore share a digest, which gives duplicate content to find.
                entry.FContentHash =
                    ContentDigest(QStringLiteral("%1").arg(i % 95000, 40, 16, QLatin1Char('0')));
            }
            urls.append(entry);
        }
    }
};

// A function-local static: the project is loaded once, on the first benchmark that asks for it.
Project &project()
{
    static Project p;
    return p;
}

// The query returns its row count, or a negative number on failure, with the message in error. The
// rows counter keeps the last iteration's count.
template <typename Fn> void timeQuery(benchmark::State &state, Fn query)
{
    Project &p = project();
    qint64 rows = 0;
    for (auto _ : state) {
        QString error;
        rows = query(p.store, &error);
        if (rows < 0)
            state.SkipWithError(qPrintable(error));
    }
    state.counters["rows"] = double(rows);
}

void BM_LinksQuery(benchmark::State &state)
{
    timeQuery(state, [](ProjectStore &store, QString *error) -> qint64 {
        std::vector<TFoundlinks> links;
        return QueryFoundLinks(store, &links, error) ? qint64(links.size()) : -1;
    });
}

void BM_HeadingsQuery(benchmark::State &state)
{
    // DenseRange(1, 4) runs this once for each of the tags H1 to H4.
    const QString tag = QStringLiteral("H%1").arg(state.range(0));
    timeQuery(state, [&](ProjectStore &store, QString *error) -> qint64 {
        GroupedList list;
        return QueryHeadings(store, tag, &list, error) ? qint64(list.size()) : -1;
    });
}

// Taking the query as a template argument gives each grouped query its own instantiation, and so
// its own name in the results.
template <bool (*Query)(ProjectStore &, GroupedList *, QString *)>
void BM_GroupedQuery(benchmark::State &state)
{
    timeQuery(state, [](ProjectStore &store, QString *error) -> qint64 {
        GroupedList list;
        return Query(store, &list, error) ? qint64(list.size()) : -1;
    });
}

void BM_Audit(benchmark::State &state)
{
    Project &p = project();
    // A copy of the page list taken before timing starts, together with the three grouped lists
    // read just below.
    const std::vector<TInternalUrl> pages = p.urls.snapshot();
    GroupedList titles, descriptions, h1;
    QString error;
    QueryTitles(p.store, &titles, &error);
    QueryDescriptions(p.store, &descriptions, &error);
    QueryHeadings(p.store, QStringLiteral("H1"), &h1, &error);
    size_t lines = 0;
    for (auto _ : state) {
        AuditInputs inputs;
        inputs.pages = &pages;
        inputs.titles = &titles;
        inputs.descriptions = &descriptions;
        inputs.h1Tags = &h1;
        // Read again on every iteration, so the store query behind the audit rows counts toward
        // the audit's time.
        inputs.storeRows = AuditRowsFromStore(p.store);
        lines = ProblemleriGoster(inputs).lines.size();
    }
    state.counters["lines"] = double(lines);
}

void BM_FullRefresh(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state) {
        // A complete refresh from the store, with only the three lists passed in.
        RefreshOutcome outcome = RefreshResults(p.store, {p.urls, p.links, p.categories});
        benchmark::DoNotOptimize(outcome);
    }
}

// The project's rows as the crawl's writer hands them over, cut into twenty ticks of a crawl
// (5,000 pages and 150,000 link rows each).
std::vector<WrittenRowBatch> writtenTicks()
{
    Project &p = project();
    // Twenty ticks of one crawl. Every row is sent to a tick in proportion to its position in its
    // table.
    constexpr int kTicks = 20;
    std::vector<WrittenRowBatch> ticks(kTicks);
    QString error;
    qint64 links = 0;
    p.store.forEachRow(
        QStringLiteral("SELECT LINK, TYPE, ANCHOR FROM LINKS ORDER BY ID;"), {},
        [&](const StoreCursor &row) {
            // Tick = row * 20 / 3,000,000, capped at 19. Row 150,000 goes to tick 1, and any rows
            // past 3,000,000 stay in the last tick.
            ticks[size_t(std::min<qint64>(links++ * kTicks / 3000000, kTicks - 1))].links.push_back(
                {row.text(0), row.text(1), row.text(2)});
            return true;
        },
        &error);
    qint64 pages = 0;
    p.store.forEachRow(
        QStringLiteral("SELECT TITLE, DESCRIPTION FROM PAGES ORDER BY ID;"), {},
        [&](const StoreCursor &row) {
            // With 100,000 pages, pages 0 to 4,999 land in tick 0 and page 5,000 starts tick 1.
            WrittenRowBatch &tick = ticks[size_t(pages++ * kTicks / kPages)];
            // Each page row counts as queued, but only rows with a non-null title are handed over
            // as written pages.
            ++tick.queuedPages;
            if (!row.isNull(0))
                tick.pages.push_back({row.text(0), row.text(1), true});
            return true;
        },
        &error);
    qint64 tags = 0;
    p.store.forEachRow(
        QStringLiteral("SELECT TAG, VALUE FROM TAGS ORDER BY ID;"), {},
        [&](const StoreCursor &row) {
            // Heading rows are spread over an assumed 500,000 rows and capped the same way. A tag
            // such as "H3" becomes level 3 through mid(1).
            ticks[size_t(std::min<qint64>(tags++ * kTicks / 500000, kTicks - 1))]
                .headings.push_back({row.text(0).mid(1).toInt(), row.text(1)});
            return true;
        },
        &error);
    return ticks;
}

// A crawl's refreshes with the lists counted from the written rows: the CPU time of bringing
// the lists up to date for one tick's rows, by tenth of the project, and of the whole.
void BM_TallyTicks(benchmark::State &state)
{
    // The ticks are read from the store once, before the loop. The per-tick figures come from the
    // thread's CPU clock, not from the loop's wall time.
    const std::vector<WrittenRowBatch> ticks = writtenTicks();
    for (auto _ : state) {
        ResultTally tally;
        FoundLinkList shown;
        qint64 worst = 0, first = 0, last = 0, applying = 0;
        for (size_t i = 0; i < ticks.size(); ++i) {
            const qint64 before = ThreadCpuMicroseconds();
            tally.apply(ticks[i]);
            // Only apply is summed here. The full tick cost below also counts fill and handing the
            // counted rows to the shown list.
            applying += ThreadCpuMicroseconds() - before;
            std::shared_ptr<const CountedRows> counted;
            ResultSnapshot lists;
            tally.fill(&counted, &lists);
            shown.assign(std::move(counted));
            const qint64 spent = ThreadCpuMicroseconds() - before;
            worst = std::max(worst, spent);
            (i == 0 ? first : last) = spent;
        }
        state.counters["first_tick_ms"] = double(first) / 1000.0;
        state.counters["last_tick_ms"] = double(last) / 1000.0;
        state.counters["worst_tick_ms"] = double(worst) / 1000.0;
        // Average CPU time of apply over all ticks, in milliseconds.
        state.counters["adding_ms_per_tick"] = double(applying) / 1000.0 / double(ticks.size());
    }
}

// The refresh at a crawl's completion: the lists counted as the rows were written (every tick
// but the last counted beforehand), then the last tick, the other reads and the audit.
void BM_CompletionRefresh(benchmark::State &state)
{
    Project &p = project();
    const std::vector<WrittenRowBatch> ticks = writtenTicks();
    for (auto _ : state) {
        // The preparation is not timed: nineteen ticks are counted and filled, then the last tick
        // is written into the live tally.
        state.PauseTiming();
        LiveTally live;
        for (size_t i = 0; i + 1 < ticks.size(); ++i)
            live.tally.apply(ticks[i]);
        std::shared_ptr<const CountedRows> links;
        ResultSnapshot lists;
        live.tally.fill(&links, &lists);
        WrittenRowBatch last = ticks.back();
        live.written->addLinks(std::move(last.links));
        for (size_t i = 0; i < last.pages.size(); ++i)
            live.written->addPage(last.pages[i], i == 0 ? std::move(last.headings)
                                                        : std::vector<WrittenRowBatch::Heading>());
        state.ResumeTiming();
        // The live tally is passed in, so the refresh only needs to take in what was written after
        // the last count, plus the other reads and the audit.
        RefreshOutcome outcome =
            RefreshResults(p.store, {p.urls, p.links, p.categories}, 1000, &live, false);
        // The cost fields are divided by 1000 for milliseconds, so they are in microseconds.
        state.counters["lists_ms"] = double(outcome.cost.lists) / 1000.0;
        state.counters["audit_ms"] = double(outcome.cost.audit) / 1000.0;
        benchmark::DoNotOptimize(outcome);
    }
}

// Fixed iteration counts replace the library's own choice; the tick benchmark runs once.
BENCHMARK(BM_LinksQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadingsQuery)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_GroupedQuery, QueryTitles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_GroupedQuery, QueryDescriptions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_GroupedQuery, QueryAnchors)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Audit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TallyTicks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompletionRefresh)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace pw

BENCHMARK_MAIN();
