#pragma once

#include "audit/audit_message.h"
#include "audit/issue_overview.h"
#include "model/records.h"
#include "model/result_snapshot.h"
#include "results/result_tally.h"
#include "store/written_rows.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace pw
{

class ProjectStore;

// The crawl's record lists that a refresh reads (and, for the links, rebuilds).
struct ResultRecords {
    const InternalUrlList &internalUrls;
    FoundLinkList &foundLinks;
    const CategoryList &categories;
};

// The grouped lists of a crawl under way, counted from the rows it writes. While every write
// is known (written is complete), a refresh adds the rows written since the one before instead
// of grouping the tables again; the outcome is the same.
struct LiveTally {
    LiveTally();
    ~LiveTally();
    LiveTally(const LiveTally &) = delete;
    LiveTally &operator=(const LiveTally &) = delete;
    // Counts the rows written so far (the refresh, or the writer when many are waiting).
    void countWritten();

    std::shared_ptr<WrittenRows> written = std::make_shared<WrittenRows>();
    std::mutex tallyMutex; // one thread at a time brings the tally up to date
    ResultTally tally;
    std::mutex mutex; // one refresh at a time reads the whole tables
    // The audit and the page signals, redirect chains and URLs not crawled read whole tables,
    // so while the crawl runs they are read again only once ten times the last read's time
    // has passed (a tenth of a core at most). Under mutex too.
    bool wholeTablesRead = false;
    std::chrono::steady_clock::time_point wholeTablesReadAt;
    std::chrono::microseconds wholeTablesCost{0};
};

// What one refresh produces: the lists and summary values, the audit's message lines and their
// overview by kind.
// results.errors holds the "Exception raised with message: " texts of every failed query, the
// audit's included, in the order they happened.
struct RefreshOutcome {
    ResultSnapshot results;
    AuditLines audit;
    IssueRows issues;
    // False when the audit was left for a later refresh: audit and issues are empty, and the
    // last ones still stand. tablesFresh likewise for signalColumns, redirectChains and
    // notCrawled.
    bool auditFresh = true;
    bool tablesFresh = true;
    // CPU time of the refresh thread in microseconds: the grouped lists, the other queries and
    // copies, the audit, and the whole.
    struct Cost {
        qint64 lists = 0;
        qint64 queries = 0;
        qint64 audit = 0;
        qint64 total = 0;
    } cost;
};

// One refresh of the result views, in order: FoundLinks rebuilt from the grouped LINKS query
// (every status emptied; records.foundLinks takes it, results.foundLinks stays empty), H1 to H4,
// Titles, Descriptions, Anchors, the eight summary values, then the audit and its overview. A
// failed query leaves its list empty and the refresh goes on.
//
// Safe to run on any thread: it touches no widget, reads the page and category lists through
// their locks and the store under its lock.
// slowResponseMs: a page that answers slower gets a message (SlowResponseMs). live: the crawl's
// tally, when it has one; the grouped lists then come from it. crawling: the crawl is still
// running, so the reads of whole tables may wait (see LiveTally).
RefreshOutcome RefreshResults(ProjectStore &store, const ResultRecords &records,
                              int slowResponseMs = 1000, LiveTally *live = nullptr,
                              bool crawling = false);

} // namespace pw
