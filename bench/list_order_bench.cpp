// Sorting and filtering a result list of 1,000,000 rows, as the window does it on the pool when
// a header is clicked or a filter typed: the rows are read from the guarded list in blocks,
// filtered, then sorted. Pages have realistic URLs (folders, query strings), a mix of statuses
// (87% 200, 5% 301, 5% 404, 2% 500, 1% no answer) and load times.
//
//   cmake --build build --target list_order_bench && build/bench/list_order_bench
#include "results/row_keys.h"
#include "results/row_order.h"

#include <benchmark/benchmark.h>
#include <random>

namespace pw
{
namespace
{

// Number of rows in the generated list; each benchmark below sorts or filters all of them.
constexpr qsizetype kRows = 1'000'000;

// Draws one status from a roll in 0..99 against the cumulative limits 87, 92, 97 and 99. A roll of
// 90, for example, fails the first test and passes the second, so it gives "301". Only a roll of
// 99 reaches the final "-1".
QString StatusOf(std::mt19937 &random)
{
    const int roll = int(random() % 100);
    if (roll < 87)
        return QStringLiteral("200");
    if (roll < 92)
        return QStringLiteral("301");
    if (roll < 97)
        return QStringLiteral("404");
    if (roll < 99)
        return QStringLiteral("500");
    return QStringLiteral("-1");
}

const InternalUrlList &Pages()
{
    // Built on the first call only, then shared by every benchmark in the process, so the build
    // cost never lands in a timed loop.
    static InternalUrlList pages;
    if (pages.size() == 0) {
        // Fixed seed: every run sorts the same million rows, so timings can be compared between
        // runs.
        std::mt19937 random(7);
        const QStringList folders{"docs", "Blog", "products", "category/shoes", "en/help", "API"};
        for (qsizetype i = 0; i < kRows; ++i) {
            TInternalUrl page;
            // One of six folders, an item number below 10,000,000, and on every 7th row a query of
            // i % 50. Row 14 gets "?page=14" and row 56 gets "?page=6".
            page.FPage = QStringLiteral("https://www.example.test/%1/item-%2%3")
                             .arg(folders[int(random() % folders.size())])
                             .arg(random() % 10'000'000)
                             .arg(i % 7 == 0 ? QStringLiteral("?page=%1").arg(i % 50) : QString());
            // The length is stored as text, computed without the scheme.
            page.FLength = QString::number(UrlLengthNoScheme(page.FPage));
            page.FResponse = StatusOf(random);
            // Load time from 0.0 to 3.9 in tenths, with one decimal; a draw of 37 gives "3.7".
            page.FTime = QString::number(double(random() % 40) / 10.0, 'f', 1);
            page.FWords = int(random() % 3000);
            page.FDeep = int(random() % 12);
            pages.append(page);
        }
    }
    return pages;
}

// The row keys are built once per benchmark, outside the timed loop, so only ComputeRowOrder is
// measured.
void Run(benchmark::State &state, RowOrderSpec spec)
{
    const InternalUrlList &pages = Pages();
    const auto keys = PageRowKeys(pages);
    size_t shown = 0;
    for (auto _ : state) {
        const std::vector<qint32> order = ComputeRowOrder(*keys, spec, pages.size());
        // Size of the last order: the rows that passed the filter. It is reported as the "shown"
        // counter.
        shown = order.size();
        // Keeps the compiler from dropping the sort whose result is otherwise unused.
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["rows"] = double(pages.size());
    state.counters["shown"] = double(shown);
}

RowFilter Filter(const char *text, StatusClass status)
{
    RowFilter filter;
    filter.text = QString::fromLatin1(text);
    filter.status = status;
    return filter;
}

// The spec is {column, order, filter}. These benchmarks pass column 0 for URL, 3 for status and 4
// for load time. The filter-only ones pass -1 with no order.
void BM_SortByUrl(benchmark::State &s) { Run(s, {0, Qt::AscendingOrder, {}}); }
void BM_SortByUrlDescending(benchmark::State &s) { Run(s, {0, Qt::DescendingOrder, {}}); }
void BM_SortByStatus(benchmark::State &s) { Run(s, {3, Qt::AscendingOrder, {}}); }
void BM_SortByLoadTime(benchmark::State &s) { Run(s, {4, Qt::DescendingOrder, {}}); }
void BM_FilterText(benchmark::State &s) { Run(s, {-1, {}, Filter("blog", StatusClass::Any)}); }
void BM_FilterClientErrors(benchmark::State &s)
{
    // An empty text with a status class, so only the status narrows the rows.
    Run(s, {-1, {}, Filter("", StatusClass::ClientError)});
}
void BM_FilterTextThenSortByUrl(benchmark::State &s)
{
    // Filter first, then sort only the rows that pass.
    Run(s, {0, Qt::AscendingOrder, Filter("item-1", StatusClass::Any)});
}

BENCHMARK(BM_SortByUrl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByUrlDescending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByStatus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByLoadTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterClientErrors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterTextThenSortByUrl)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pw

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
