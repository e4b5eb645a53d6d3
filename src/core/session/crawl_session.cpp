/*
 * Ties one project's store, record lists, crawler and status checker together behind single-thread
 * calls. openForCrawl and loadProject destroy any crawler and checker before the store is
 * reopened, because those workers hold references to the store and records. startCrawl builds a
 * TCollector over the shared records. It puts a CompletionTracker between the collector and the
 * caller's observer, so that m_completed turns true however the crawl ends. refresh is
 * computeRefresh followed by adoptRefresh, and parts a mid-crawl refresh leaves out are carried
 * over from the previous outcome. Exports read that kept outcome together with the record lists as
 * they currently stand.
 */
#include "session/crawl_session.h"

#include "crawl/collector.h"
#include "crawl/start_url.h"
#include "export/store_export_lookup.h"
#include "results/loaded_project.h"
#include "statuscheck/response_code_checker.h"
#include "statuscheck/status_probe.h"

namespace pw
{

// Passes every report of the crawler on, noting when the crawl has ended.
class CrawlSession::CompletionTracker : public CrawlObserver
{
  public:
    // m_completed refers to the session's own flag. A new tracker is made for each crawl and lives
    // as long as the collector that reports through it.
    CompletionTracker(CrawlObserver &observer, std::atomic<bool> &completed)
        : m_observer(observer), m_completed(completed)
    {
    }
    void RunClockStart() override { m_observer.RunClockStart(); }
    void RunClockStop() override { m_observer.RunClockStop(); }
    void ProgressTotal(qint64 listLength) override { m_observer.ProgressTotal(listLength); }
    void ProgressPage(qint64 position, qint64 listLength, const QString &url) override
    {
        m_observer.ProgressPage(position, listLength, url);
    }
    void PageRowChanged(qint64 row) override { m_observer.PageRowChanged(row); }
    void PageCountChanged() override { m_observer.PageCountChanged(); }
    void CategoryCountChanged() override { m_observer.CategoryCountChanged(); }
    void StoreError(const QString &errorText, bool boxed) override
    {
        m_observer.StoreError(errorText, boxed);
    }
    void CrawlCompleted(bool beep) override
    {
        // The flag is set before the report is passed on, so crawlCompleted() already reads true
        // inside the observer's completion handler.
        m_completed = true;
        m_observer.CrawlCompleted(beep);
    }
    void CrawlFailed(const QString &message) override
    {
        m_completed = true; // the front ends run their completion for a failure too
        m_observer.CrawlFailed(message);
    }

  private:
    CrawlObserver &m_observer;
    std::atomic<bool> &m_completed;
};

namespace
{

// Whether the project has no page, link or heading rows yet, so that counting the rows a crawl
// writes gives its grouped lists whole.
bool StartsEmpty(ProjectStore &store)
{
    // A failed query counts as not empty, the same as a found row, so no live tally is kept then.
    for (const char *table : {"PAGES", "LINKS", "TAGS"}) {
        bool found = true;
        QString error;
        if (!store.hasRow(QStringLiteral("SELECT 1 FROM %1 LIMIT 1;").arg(QLatin1String(table)), {},
                          &found, &error) ||
            found)
            return false;
    }
    return true;
}

} // namespace

CrawlSession::CrawlSession() = default;

CrawlSession::~CrawlSession()
{
    // Each stops its worker and waits for its thread.
    m_collector.reset();
    // The store is closed only after both workers are gone, because the crawler writes into
    // m_store through its reference.
    m_checker.reset();
    close();
}

bool CrawlSession::openForCrawl(DatabaseLocation location, const QString &templatePath,
                                const QString &workingFile, bool keepFile, QString *error)
{
    // The previous crawler and checker are destroyed before the store is reopened, as they hold
    // references to it and to the records.
    m_collector.reset();
    m_checker.reset();
    if (!m_store.openForCrawl(location, templatePath, workingFile, error))
        return false;
    m_keepFile = keepFile;
    m_unsaved = false;
    m_projectFile = keepFile ? workingFile : QString();
    m_records.internalUrls.clear();
    m_records.foundLinks.clear();
    m_records.categories.clear();
    // A stop left over from the last crawl or probe would otherwise end the next one at its first
    // check.
    m_records.state.StopRequested = false;
    m_records.state.AdmittedCount = 0;
    m_lastRefresh = RefreshOutcome();
    m_completed = false;
    // The live tally only gives whole grouped lists when counting starts from an empty project.
    // Any other store gets none, and its refreshes work without one.
    setLiveTally(StartsEmpty(m_store) ? std::make_shared<LiveTally>() : nullptr);
    return true;
}

void CrawlSession::setLiveTally(std::shared_ptr<LiveTally> live)
{
    std::lock_guard lock(m_liveMutex);
    m_live = std::move(live);
}

std::shared_ptr<LiveTally> CrawlSession::liveTally() const
{
    std::lock_guard lock(m_liveMutex);
    return m_live;
}

QString CrawlSession::CleanStartUrl(const QString &typed)
{
    return PrepareStartUrl(typed);
}

QString CrawlSession::ProbeStartUrl(const QString &url, const CrawlOptions &options)
{
    // The probe shares StopRequested with the crawler, so stopCrawl also cuts short a probe still
    // waiting on the network.
    return pw::ProbeStartUrl(url, DefaultPageFetcher(options), m_records.state.StopRequested)
        .startUrl;
}

void CrawlSession::startCrawl(CrawlOptions options, CrawlObserver &observer, PageFetcher fetcher)
{
    // The old collector has to be destroyed before the tracker it reports through is replaced. A
    // new collector is then built over the same records.
    m_collector.reset();
    // The crawl's live flags are the ones the menus change from now on.
    if (options.live)
        m_records.live = options.live;
    m_options = options;
    m_records.state.PageLimit.store(options.pageLimit);
    m_completed = false;
    // A crawl into a file that is the project itself leaves nothing unsaved. Any other crawl does.
    m_unsaved = !m_keepFile;
    m_tracker = std::make_unique<CompletionTracker>(observer, m_completed);
    m_collector = std::make_unique<TCollector>(options, m_records.state, m_records.internalUrls,
                                               m_records.categories, m_store, *m_tracker);
    if (fetcher)
        m_collector->setFetcher(std::move(fetcher));
    // The collector counts its written rows into the tally only when openForCrawl began from an
    // empty store.
    if (const std::shared_ptr<LiveTally> live = liveTally())
        m_collector->setWrittenRows(live->written);
    m_collector->start();
}

bool CrawlSession::waitForCrawl(int ms)
{
    // With no collector there is nothing to wait for, and the crawl counts as ended.
    return !m_collector || m_collector->wait(ms);
}

QThread *CrawlSession::crawlThread() const
{
    return m_collector ? m_collector->thread() : nullptr;
}

bool CrawlSession::crawlRunning() const
{
    return m_collector && m_collector->isRunning();
}

void CrawlSession::stopCrawl()
{
    // The flag of the probe and of the crawler, which may not exist yet.
    m_records.state.StopRequested = true;
}

void CrawlSession::stop()
{
    stopCrawl();
    stopStatusCheck();
}

qint64 CrawlSession::storedPageCount() const
{
    return m_collector ? m_collector->storedPageCount() : 0;
}

QString CrawlSession::startPageError() const
{
    return m_collector ? m_collector->startPageError() : QString();
}

qint64 CrawlSession::linkRowCount() const
{
    return m_collector ? m_collector->linkRowCount() : 0;
}

bool CrawlSession::loadProject(const QString &projectFile, const QString &workingFile,
                               QString *openError, QString *readError)
{
    // Workers are stopped before the store is swapped for the loaded project. The file being
    // loaded is never the working file, so it is kept on close.
    m_collector.reset();
    m_checker.reset();
    m_keepFile = false;
    m_lastRefresh = RefreshOutcome();
    m_completed = false;
    m_records.foundLinks.clear();
    setLiveTally(nullptr);
    if (!m_store.loadProject(projectFile, workingFile, openError))
        return false;
    // readError is dereferenced unconditionally, so the caller must pass a non-null pointer. A
    // failed read still leaves the load as a success.
    readError->clear();
    RebuildRecordsFromProject(m_store, m_records.internalUrls, m_records.categories, readError);
    m_unsaved = false;
    m_projectFile = projectFile;
    return true;
}

bool CrawlSession::saveProjectAs(const QString &target, QString *error)
{
    if (!m_store.saveProjectAs(target, error))
        return false;
    m_projectFile = target;
    // A crawl still running goes on writing rows the file does not hold.
    m_unsaved = crawlRunning();
    return true;
}

void CrawlSession::close()
{
    // A kept file is the project itself and stays on disk; otherwise the working file is deleted
    // with the store.
    if (m_keepFile)
        m_store.closeKeepingFile();
    else
        m_store.close();
}

const RefreshOutcome &CrawlSession::refresh()
{
    adoptRefresh(computeRefresh());
    return m_lastRefresh;
}

RefreshOutcome CrawlSession::computeRefresh()
{
    // The shared pointer is copied under m_liveMutex, so the tally stays alive while
    // RefreshResults uses it, even if setLiveTally replaces it meanwhile.
    const std::shared_ptr<LiveTally> live = liveTally();
    // The last argument tells the refresh the crawl is still writing. That is when it may leave
    // the audit or tables not fresh.
    return RefreshResults(
        m_store, {m_records.internalUrls, m_records.foundLinks, m_records.categories},
        m_options.slowResponseMs, live.get(), crawlRunning() && !crawlCompleted());
}

RefreshOutcome CrawlSession::adoptRefresh(RefreshOutcome outcome)
{
    // What a refresh during the crawl left for later still stands from the refresh before.
    if (!outcome.auditFresh) {
        // The previous outcome's parts are moved in and the flags set true, so the kept outcome is
        // always whole and can serve the next carry-over. The outcome handed back then holds
        // moved-from parts.
        outcome.audit = std::move(m_lastRefresh.audit);
        outcome.issues = std::move(m_lastRefresh.issues);
        outcome.auditFresh = true;
    }
    if (!outcome.tablesFresh) {
        ResultSnapshot &last = m_lastRefresh.results;
        outcome.results.signalColumns = std::move(last.signalColumns);
        outcome.results.redirectChains = std::move(last.redirectChains);
        outcome.results.notCrawled = std::move(last.notCrawled);
        outcome.tablesFresh = true;
    }
    return std::exchange(m_lastRefresh, std::move(outcome));
}

ResultSnapshot CrawlSession::exportSnapshot() const
{
    // The grouped lists come from the last refresh. The three record lists are snapshotted now, so
    // statuses found since that refresh are included.
    ResultSnapshot snapshot = m_lastRefresh.results;
    snapshot.internalUrls = m_records.internalUrls.snapshot();
    snapshot.foundLinks = m_records.foundLinks.snapshot();
    snapshot.categories = m_records.categories.snapshot();
    return snapshot;
}

QStringList CrawlSession::auditLines(bool crawlCompleted, const QString &noIssuesText) const
{
    QStringList lines = AuditLineTexts(m_lastRefresh.audit);
    // The no-issues text is added only when the audit has no lines and the crawl has completed. A
    // mid-crawl empty audit stays empty.
    if (lines.isEmpty() && crawlCompleted)
        lines << noIssuesText;
    return lines;
}

bool CrawlSession::startStatusCheck(const CrawlOptions &options, StatusCheckObserver &observer)
{
    // Refused while a check runs. Otherwise the previous checker, if any, is destroyed by the
    // assignment below before the new one starts.
    if (statusCheckRunning())
        return false;
    m_checker =
        std::make_unique<TResponseCodeChecker>(m_records.foundLinks, ChosenStackProbe(options),
                                               observer, options.threads, options.maxUrlsPerSecond);
    return m_checker->start();
}

bool CrawlSession::waitForStatusCheck(int ms)
{
    return !m_checker || m_checker->wait(ms);
}

bool CrawlSession::statusCheckRunning() const
{
    return m_checker && m_checker->isRunning();
}

void CrawlSession::stopStatusCheck()
{
    // Does nothing when no check was ever started.
    if (m_checker)
        m_checker->requestStop();
}

ExportOutcome CrawlSession::buildExport(const ExportRequest &request, const QString &fileName,
                                        QChar listSeparator)
{
    // The lookup reads backlinks from the store, while the other export data comes from
    // exportSnapshot.
    StoreExportLookup lookup(m_store);
    return BuildExport(request, fileName, exportSnapshot(), lookup, listSeparator);
}

} // namespace pw
