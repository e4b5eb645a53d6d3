#include "results/result_refresh.h"

#include "audit/audit_rules.h"
#include "audit/audit_store_source.h"
#include "results/not_crawled.h"
#include "results/result_queries.h"
#include "results/signal_queries.h"
#include "store/store_files.h"
#include "threads/thread_cpu.h"

namespace pw
{

namespace
{

// Runs one query step; a failure is recorded and its list stays empty.
template <typename Query> void step(ResultSnapshot &results, Query query)
{
    QString error;
    if (!query(&error))
        results.errors << StatementErrorMessage(error);
}

// The grouped queries of a whole project: Links, H1 to H4, Titles, Descriptions, Anchors.
void QueryGroupedLists(ProjectStore &store, ResultSnapshot &results)
{
    step(results,
         [&](QString *error) { return QueryFoundLinks(store, &results.foundLinks, error); });
    const QString tags[] = {QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"),
                            QStringLiteral("H4")};
    for (int level = 1; level <= 4; ++level) {
        GroupedList &list = level == 1   ? results.h1Tags
                            : level == 2 ? results.h2Tags
                            : level == 3 ? results.h3Tags
                                         : results.h4Tags;
        step(results,
             [&](QString *error) { return QueryHeadings(store, tags[level - 1], &list, error); });
    }
    step(results, [&](QString *error) { return QueryTitles(store, &results.titles, error); });
    step(results,
         [&](QString *error) { return QueryDescriptions(store, &results.descriptions, error); });
    step(results, [&](QString *error) { return QueryAnchors(store, &results.anchors, error); });
}

// Whether the live tally stands for every row written; it cannot recover a failed write.
bool TallyComplete(LiveTally *live)
{
    return live && !live->written->incomplete();
}

} // namespace

LiveTally::LiveTally()
{
    // The writer calls back with the rows' lock released. A refresh that holds the tally takes
    // the rows itself soon: the writer does not wait for it.
    written->setOnFull([this] {
        std::unique_lock lock(tallyMutex, std::try_to_lock);
        if (lock.owns_lock())
            tally.apply(written->take());
    });
}

LiveTally::~LiveTally()
{
    written->setOnFull({});
}

void LiveTally::countWritten()
{
    std::lock_guard lock(tallyMutex);
    tally.apply(written->take());
}

// Whether a refresh during a crawl may leave the reads of whole tables out this time.
bool WholeTablesMayWait(const LiveTally *live, bool crawling)
{
    return live && crawling && live->wholeTablesRead &&
           std::chrono::steady_clock::now() - live->wholeTablesReadAt < live->wholeTablesCost * 10;
}

RefreshOutcome RefreshResults(ProjectStore &store, const ResultRecords &records, int slowResponseMs,
                              LiveTally *live, bool crawling)
{
    RefreshOutcome outcome;
    ResultSnapshot &results = outcome.results;
    const qint64 started = ThreadCpuMicroseconds();

    // The shared list is replaced whole, so statuses of an earlier check are gone. It is the
    // one the views and exports read: the outcome keeps only its count.
    qint64 linkCount = 0;
    if (TallyComplete(live)) {
        std::shared_ptr<const CountedRows> links;
        {
            std::lock_guard lock(live->tallyMutex);
            live->tally.apply(live->written->take());
            live->tally.fill(&links, &results);
        }
        linkCount = qint64(links->size());
        records.foundLinks.assign(std::move(links));
    } else {
        QueryGroupedLists(store, results);
        linkCount = qint64(results.foundLinks.size());
        records.foundLinks.assign(std::exchange(results.foundLinks, {}));
    }
    const qint64 listsDone = ThreadCpuMicroseconds();

    std::unique_lock<std::mutex> liveLock;
    if (live)
        liveLock = std::unique_lock(live->mutex);
    const bool wait = WholeTablesMayWait(live, crawling);
    const auto tablesStarted = std::chrono::steady_clock::now();
    if (wait) {
        outcome.tablesFresh = false;
    } else {
        step(results, [&](QString *error) {
            auto columns = std::make_shared<QHash<QString, QStringList>>();
            const bool ok = QuerySignalColumns(store, columns.get(), error);
            results.signalColumns = std::move(columns);
            return ok;
        });
        step(results, [&](QString *error) {
            return QueryRedirectChains(store, &results.redirectChains, error);
        });
        step(results,
             [&](QString *error) { return ReadNotCrawled(store, &results.notCrawled, error); });
    }

    // The crawler may still append: both lists are copied once, under their locks. The page
    // list is copied for the audit only; without it the summary counts the list as it stands.
    results.categories = records.categories.snapshot();
    if (!wait)
        results.internalUrls = records.internalUrls.snapshot();
    results.summary = SummaryOf(results);
    results.summary.links = linkCount;
    if (wait)
        results.summary.internalUrls = records.internalUrls.size();
    const qint64 queriesDone = ThreadCpuMicroseconds();

    if (wait) {
        outcome.auditFresh = false;
    } else {
        AuditInputs audit;
        audit.pages = &results.internalUrls;
        audit.titles = &results.titles;
        audit.descriptions = &results.descriptions;
        audit.h1Tags = &results.h1Tags;
        audit.storeRows = AuditRowsFromStore(store);
        audit.signalRows = AuditSignalRowsFromStore(store);
        audit.chainRows = AuditChainRowsFromStore(store);
        audit.slowResponseMs = slowResponseMs;
        AuditResult audited = ProblemleriGoster(audit);
        outcome.audit = std::move(audited.lines);
        outcome.issues = IssueOverview(outcome.audit);
        results.errors << audited.errors;
        if (live) {
            live->wholeTablesRead = true;
            live->wholeTablesReadAt = std::chrono::steady_clock::now();
            live->wholeTablesCost = std::chrono::duration_cast<std::chrono::microseconds>(
                live->wholeTablesReadAt - tablesStarted);
        }
    }
    const qint64 finished = ThreadCpuMicroseconds();
    outcome.cost = {listsDone - started, queriesDone - listsDone, finished - queriesDone,
                    finished - started};
    return outcome;
}

} // namespace pw
