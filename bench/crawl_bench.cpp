// A whole crawl of the benchmark site through TCollector, in file mode, measuring where the time
// of each page goes and whether any of it grows with the number of pages already crawled.
//
//   bench/serve.sh-style server on 127.0.0.1 (see bench/crawl_bench.md), then
//   PW_BENCH_URL=http://127.0.0.1:8732/index.html build/bench/crawl_bench
//
// Per page, in tenths of the crawl (d1 = first tenth ... d10 = last tenth):
//   own_us    CPU time of the whole crawl except the fetches: URL rules, admission, categories,
//             store writes, readable text, hash, page fields, link scans, on both threads
//   crawl_us  the part of it that ran on the crawl thread
//   fetch_us  CPU time of the fetches
// and the resident memory that the crawl added per admitted URL.
#include "crawl/collector.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

using namespace pw;

namespace
{

qint64 CpuNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
qint64 ThreadCpuNs()
{
    return CpuNs(CLOCK_THREAD_CPUTIME_ID);
}
qint64 ProcessCpuNs()
{
    return CpuNs(CLOCK_PROCESS_CPUTIME_ID);
}

// CPU time spent in fetches so far, on whichever thread.
std::atomic<qint64> g_fetchNs{0};

// A field of /proc/self/status in kB: VmRSS now, VmHWM the peak so far.
qint64 StatusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Notes the CPU clocks at every page; everything else is a no-op.
class TimingObserver : public CrawlObserver
{
  public:
    void RunClockStart() override {}
    void RunClockStop() override {}
    void ProgressTotal(qint64) override {}
    void ProgressPage(qint64, qint64, const QString &) override { mark(); }
    void PageRowChanged(qint64) override {}
    void PageCountChanged() override {}
    void CategoryCountChanged() override {}
    void StoreError(const QString &text, bool) override { errors.append(text); }
    void CrawlCompleted(bool) override { mark(); }
    void CrawlFailed(const QString &message) override { errors.append(message); }

    void mark()
    {
        crawlCpu.push_back(ThreadCpuNs());
        processCpu.push_back(ProcessCpuNs());
        fetchCpu.push_back(g_fetchNs.load());
    }

    std::vector<qint64> crawlCpu, processCpu, fetchCpu;
    QStringList errors;
};

// Mean of the per-page differences within each tenth of the crawl, in microseconds.
std::vector<double> Tenths(const std::vector<qint64> &perPageNs)
{
    std::vector<double> result(10, 0.0);
    const size_t n = perPageNs.size();
    for (int d = 0; d < 10 && n >= 10; ++d) {
        const size_t from = n * size_t(d) / 10, to = n * size_t(d + 1) / 10;
        qint64 sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += perPageNs[i];
        result[size_t(d)] = double(sum) / double(to - from) / 1000.0;
    }
    return result;
}

void BM_CrawlSite(benchmark::State &state)
{
    const QString start = qEnvironmentVariable("PW_BENCH_URL");
    if (start.isEmpty()) {
        state.SkipWithError("set PW_BENCH_URL to the start URL of the served benchmark site");
        return;
    }
    const QString templatePath = qEnvironmentVariable(
        "PW_BENCH_TEMPLATE", QCoreApplication::applicationDirPath() + "/../bin/empty.db");
    for (auto _ : state) {
        QTemporaryDir dir;
        ProjectStore store;
        QString error;
        if (!store.openForCrawl(DatabaseLocation::File, templatePath,
                                dir.filePath(QStringLiteral("bench.db")), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        CrawlOptions options;
        options.startUrl = start;
        options.pageLimit = 999999;
        InternalUrlList urls;
        CategoryList categories;
        CrawlState crawlState;
        crawlState.PageLimit.store(options.pageLimit);
        TimingObserver observer;

        const PageFetcher fetch = DefaultPageFetcher(options);
        TCollector collector(options, crawlState, urls, categories, store, observer);
        collector.setFetcher([&](const QString &url, const std::atomic<bool> &stop) {
            const qint64 before = ThreadCpuNs();
            FetchResult result = fetch(url, stop);
            g_fetchNs += ThreadCpuNs() - before;
            return result;
        });

        const qint64 rssBefore = StatusKb("VmRSS");
        collector.start();
        collector.wait();
        const qint64 rssAfter = StatusKb("VmRSS");

        std::vector<qint64> crawlNs, ownNs, fetchNs;
        for (size_t i = 1; i < observer.crawlCpu.size(); ++i) {
            const qint64 fetched = observer.fetchCpu[i] - observer.fetchCpu[i - 1];
            crawlNs.push_back(observer.crawlCpu[i] - observer.crawlCpu[i - 1]);
            ownNs.push_back(observer.processCpu[i] - observer.processCpu[i - 1] - fetched);
            fetchNs.push_back(fetched);
        }
        const auto crawl = Tenths(crawlNs), own = Tenths(ownNs), fetched = Tenths(fetchNs);
        for (int d = 0; d < 10; ++d) {
            const std::string tenth = "_d" + std::to_string(d + 1);
            state.counters["own_us" + tenth] = own[size_t(d)];
            state.counters["crawl_us" + tenth] = crawl[size_t(d)];
            state.counters["fetch_us" + tenth] = fetched[size_t(d)];
        }
        state.counters["pages"] = double(collector.storedPageCount());
        state.counters["links"] = double(collector.linkRowCount());
        state.counters["pages_per_s"] =
            benchmark::Counter(double(collector.storedPageCount()), benchmark::Counter::kIsRate);
        state.counters["rss_bytes_per_url"] =
            double(rssAfter - rssBefore) * 1024.0 / double(qMax<qsizetype>(urls.size(), 1));
        state.counters["peak_rss_mb"] = double(StatusKb("VmHWM")) / 1024.0;
        state.counters["store_errors"] = double(observer.errors.size());
        store.close();
    }
}
BENCHMARK(BM_CrawlSite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
