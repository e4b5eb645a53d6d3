// The lists' share of each refresh during a large crawl, replayed from a crawled project: its
// LINKS, PAGES and TAGS rows are handed to the tally in order, a tick's worth at a time, and
// each tick counts them and fills the lists as a refresh does.
//
//   PAGEWARDEN_REPLAY_DB=PROJECT.db [PAGEWARDEN_REPLAY_TICKS=400] build/bench/tally_replay_bench
//
// Reports the CPU time of counting and of filling per tick, for the first and the last tenth
// of the ticks and over all of them.
#include "results/result_tally.h"
#include "store/project_store.h"
#include "store/store_row.h"
#include "threads/thread_cpu.h"

#include <benchmark/benchmark.h>

using namespace pw;

namespace
{

qint64 MaxId(ProjectStore &store, const QString &table)
{
    qint64 id = 0;
    QString error;
    store.forEachRow(
        QStringLiteral("SELECT MAX(ID) FROM %1;").arg(table), {},
        [&](const StoreCursor &row) {
            id = row.text(0).toLongLong();
            return true;
        },
        &error);
    return id;
}

// The rows of tick `tick` out of `ticks`: an equal share of each table, in ID order.
WrittenRowBatch TickRows(ProjectStore &store, qint64 tick, qint64 ticks, qint64 links, qint64 pages,
                         qint64 tags)
{
    WrittenRowBatch batch;
    QString error;
    const auto range = [&](qint64 total) {
        return QStringList{QString::number(total * tick / ticks),
                           QString::number(total * (tick + 1) / ticks)};
    };
    store.forEachRow(
        QStringLiteral("SELECT LINK, TYPE, ANCHOR FROM LINKS WHERE ID>? AND ID<=? ORDER BY ID;"),
        range(links),
        [&](const StoreCursor &row) {
            batch.links.push_back({row.text(0), row.text(1), row.text(2)});
            return true;
        },
        &error);
    store.forEachRow(
        QStringLiteral("SELECT TITLE, DESCRIPTION FROM PAGES WHERE ID>? AND ID<=? ORDER BY ID;"),
        range(pages),
        [&](const StoreCursor &row) {
            batch.pages.push_back({row.text(0), row.text(1), false});
            return true;
        },
        &error);
    store.forEachRow(
        QStringLiteral("SELECT TAG, VALUE FROM TAGS WHERE ID>? AND ID<=? ORDER BY ID;"),
        range(tags),
        [&](const StoreCursor &row) {
            batch.headings.push_back({row.text(0).mid(1).toInt(), row.text(1)});
            return true;
        },
        &error);
    return batch;
}

void BM_TallyReplay(benchmark::State &state)
{
    const QString file = qEnvironmentVariable("PAGEWARDEN_REPLAY_DB");
    if (file.isEmpty()) {
        state.SkipWithError("set PAGEWARDEN_REPLAY_DB to a crawled project");
        return;
    }
    ProjectStore store;
    QString error;
    if (!store.openReadOnly(file, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const qint64 ticks = qEnvironmentVariableIntValue("PAGEWARDEN_REPLAY_TICKS") > 0
                             ? qEnvironmentVariableIntValue("PAGEWARDEN_REPLAY_TICKS")
                             : 400;
    const qint64 links = MaxId(store, QStringLiteral("LINKS"));
    const qint64 pages = MaxId(store, QStringLiteral("PAGES"));
    const qint64 tags = MaxId(store, QStringLiteral("TAGS"));
    for (auto _ : state) {
        ResultTally tally;
        std::vector<qint64> counting, filling;
        for (qint64 tick = 0; tick < ticks; ++tick) {
            const WrittenRowBatch rows = TickRows(store, tick, ticks, links, pages, tags);
            const qint64 started = ThreadCpuMicroseconds();
            tally.apply(rows);
            const qint64 counted = ThreadCpuMicroseconds();
            std::shared_ptr<const CountedRows> found;
            ResultSnapshot lists;
            tally.fill(&found, &lists);
            counting.push_back(counted - started);
            filling.push_back(ThreadCpuMicroseconds() - counted);
        }
        const auto mean = [](const std::vector<qint64> &values, size_t from, size_t to) {
            qint64 sum = 0;
            for (size_t i = from; i < to; ++i)
                sum += values[i];
            return double(sum) / double(std::max<size_t>(1, to - from)) / 1000.0;
        };
        const size_t n = counting.size(), tenth = std::max<size_t>(1, n / 10);
        state.counters["count_first_ms"] = mean(counting, 0, tenth);
        state.counters["count_last_ms"] = mean(counting, n - tenth, n);
        state.counters["fill_first_ms"] = mean(filling, 0, tenth);
        state.counters["fill_last_ms"] = mean(filling, n - tenth, n);
        state.counters["tick_mean_ms"] = mean(counting, 0, n) + mean(filling, 0, n);
    }
}

} // namespace

BENCHMARK(BM_TallyReplay)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
