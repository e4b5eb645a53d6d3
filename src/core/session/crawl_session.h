#pragma once

#include "crawl/crawl_observer.h"
#include "crawl/page_loader.h"
#include "export/export_file.h"
#include "export/export_kind.h"
#include "model/records.h"
#include "results/result_refresh.h"
#include "statuscheck/status_check_observer.h"
#include "store/project_store.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

class QThread;

namespace pw
{

class TCollector;
class TResponseCodeChecker;

// The record lists and run state of one project, shared by the crawler, the refresh, the status
// checker and the views.
struct CrawlRecords {
    InternalUrlList internalUrls;
    FoundLinkList foundLinks;
    CategoryList categories;
    CrawlState state;
    // The options that menus change during a crawl; each crawl's options share them.
    std::shared_ptr<CrawlLiveFlags> live = std::make_shared<CrawlLiveFlags>();
};

// One project and everything done with it, for both front ends: the project store, the record
// lists, the crawl (typed URL -> clean-up -> redirect probe -> crawler thread), stop, project
// load and save, the refresh with its audit, the status check and the exports. The front ends
// drive this and show what it reports (through the crawl and status-check observers) and what
// the last refresh holds; the exports and the report read that refresh, never the views.
//
// Calls come from one thread (the window's, or the command's); the crawler and the checker run
// on threads of their own and report through their observers.
class CrawlSession
{
  public:
    CrawlSession();
    // Stops the crawler and the checker, waits for them, and closes the store (deleting its
    // working file unless it is the project itself).
    ~CrawlSession();
    CrawlSession(const CrawlSession &) = delete;
    CrawlSession &operator=(const CrawlSession &) = delete;

    ProjectStore &store() { return m_store; }
    CrawlRecords &records() { return m_records; }
    const CrawlRecords &records() const { return m_records; }

    // ---- crawl
    // Opens the store for a new crawl (memory, or a copy of the template in workingFile) and
    // empties the records; keepFile makes workingFile the project itself, kept when closed.
    bool openForCrawl(DatabaseLocation location, const QString &templatePath,
                      const QString &workingFile, bool keepFile, QString *error);
    // Start's clean-up of the typed URL (trimmed, scheme added or written small).
    static QString CleanStartUrl(const QString &typed);
    // Fetches the start URL once to follow a redirect, as the crawl will start from there.
    // Blocks for as long as the time-outs allow; a stop ends it.
    QString ProbeStartUrl(const QString &url, const CrawlOptions &options);
    // Starts the crawler on its own thread from options.startUrl; the page limit and the live
    // flags come with the options. fetcher, when given, replaces the pages' fetch.
    void startCrawl(CrawlOptions options, CrawlObserver &observer, PageFetcher fetcher = {});
    // Waits up to ms for the crawler to end (ms < 0: as long as it takes); true when it has.
    bool waitForCrawl(int ms = -1);
    bool crawlRunning() const;
    // The crawler's thread while one was started and not replaced (for its finished signal);
    // the session owns it.
    QThread *crawlThread() const;
    // Asks the crawl (the start-URL probe or the crawler) to stop; it ends at its next check.
    void stopCrawl();
    // Asks the crawler and the status check to stop; they end at their next check.
    void stop();
    // Pages fetched and stored, and LINKS rows written, by the last crawl.
    qint64 storedPageCount() const;
    // Why the last crawl's start page yielded no page (the fetch's error text, or its status);
    // empty when it was fetched. Read once the crawl has ended.
    QString startPageError() const;
    qint64 linkRowCount() const;
    const CrawlOptions &crawlOptions() const { return m_options; }

    // ---- project
    // Copies the project file to workingFile, opens it and rebuilds the page and category
    // lists from it. False when the project cannot be opened, with *openError; a failed read
    // of its pages leaves the lists with what was read and says why in *readError.
    bool loadProject(const QString &projectFile, const QString &workingFile, QString *openError,
                     QString *readError);
    bool saveProjectAs(const QString &target, QString *error);
    // Results a crawl produced that no project file holds yet (a crawl into a file that is the
    // project itself has none). Saving or loading a project clears it.
    bool unsavedResults() const { return m_unsaved; }
    // The project file loaded or last saved to; empty for an unsaved crawl.
    QString projectFile() const { return m_projectFile; }
    // Closes the store: the working file is deleted unless it is the project itself.
    void close();

    // True once the last crawl has ended, whichever way (its completion routine ran); false
    // after a project load.
    bool crawlCompleted() const { return m_completed.load(); }

    // ---- results
    // One refresh of the grouped lists, the summary and the audit; kept as the last refresh.
    const RefreshOutcome &refresh();
    // The same in two steps, for a refresh computed off the calling thread: computeRefresh
    // touches only the store and the record lists (each under its lock), adoptRefresh keeps
    // the outcome as the last refresh and hands back the one before (for the caller to free
    // where it has time to).
    RefreshOutcome computeRefresh();
    RefreshOutcome adoptRefresh(RefreshOutcome outcome);
    const RefreshOutcome &lastRefresh() const { return m_lastRefresh; }
    // What the exports read: the grouped lists and summary of the last refresh, with the page,
    // link (statuses included) and category lists as they stand.
    ResultSnapshot exportSnapshot() const;
    // The audit pane's lines of the last refresh: its messages, or after a completed crawl
    // without findings the text completion shows there (noIssuesText, translated by the caller).
    QStringList auditLines(bool crawlCompleted, const QString &noIssuesText) const;

    // ---- status check
    // Probes every link target of the last refresh that has no status yet, on its own thread,
    // with the stack, time-outs, agent and TLS rule of options. False while one runs.
    bool startStatusCheck(const CrawlOptions &options, StatusCheckObserver &observer);
    // Waits up to ms for the check to end (ms < 0: as long as it takes); true when it has.
    bool waitForStatusCheck(int ms = -1);
    bool statusCheckRunning() const;
    // The check ends after the target in progress.
    void stopStatusCheck();
    // ---- exports
    // The bytes of one export from exportSnapshot (and the store for backlinks).
    ExportOutcome buildExport(const ExportRequest &request, const QString &fileName,
                              QChar listSeparator);

  private:
    class CompletionTracker;

    void setLiveTally(std::shared_ptr<LiveTally> live);
    std::shared_ptr<LiveTally> liveTally() const;

    ProjectStore m_store;
    CrawlRecords m_records;
    CrawlOptions m_options;
    bool m_keepFile = false;
    bool m_unsaved = false;
    QString m_projectFile;
    std::unique_ptr<TCollector> m_collector;
    std::unique_ptr<TResponseCodeChecker> m_checker;
    RefreshOutcome m_lastRefresh;
    // The grouped lists of the crawl counted as it writes, from an empty project on; none after a
    // load. Refreshes run on other threads, so the pointer is taken under its own lock.
    std::shared_ptr<LiveTally> m_live;
    mutable std::mutex m_liveMutex;
    std::atomic<bool> m_completed{false};
    std::unique_ptr<CompletionTracker> m_tracker;
};

} // namespace pw
