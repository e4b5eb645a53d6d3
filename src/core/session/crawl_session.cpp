#include "session/crawl_session.h"

#include "crawl/collector.h"
#include "crawl/start_url.h"
#include "export/store_export_lookup.h"
#include "results/loaded_project.h"
#include "statuscheck/response_code_checker.h"
#include "statuscheck/status_probe.h"

#include <QDeadlineTimer>

namespace pw
{

CrawlSession::CrawlSession() = default;

CrawlSession::~CrawlSession()
{
    stop();
    m_collector.reset(); // waits for its thread
    m_checker.reset();
    close();
}

bool CrawlSession::openForCrawl(DatabaseLocation location, const QString &templatePath,
                                const QString &workingFile, bool keepFile, QString *error)
{
    m_collector.reset();
    m_checker.reset();
    if (!m_store.openForCrawl(location, templatePath, workingFile, error))
        return false;
    m_keepFile = keepFile;
    m_records.internalUrls.clear();
    m_records.foundLinks.clear();
    m_records.categories.clear();
    m_records.state.StopRequested = false;
    m_records.state.AdmittedCount = 0;
    m_lastRefresh = RefreshOutcome();
    return true;
}

QString CrawlSession::CleanStartUrl(const QString &typed)
{
    return PrepareStartUrl(typed);
}

QString CrawlSession::ProbeStartUrl(const QString &url, const CrawlOptions &options)
{
    return pw::ProbeStartUrl(url, DefaultPageFetcher(options), m_records.state.StopRequested)
        .startUrl;
}

void CrawlSession::startCrawl(CrawlOptions options, CrawlObserver &observer, PageFetcher fetcher)
{
    m_collector.reset();
    // The crawl's live flags are the ones the menus change from now on.
    if (options.live)
        m_records.live = options.live;
    m_options = options;
    m_records.state.PageLimit.store(options.pageLimit);
    m_collector = std::make_unique<TCollector>(options, m_records.state, m_records.internalUrls,
                                               m_records.categories, m_store, observer);
    if (fetcher)
        m_collector->setFetcher(std::move(fetcher));
    m_collector->start();
}

bool CrawlSession::waitForCrawl(int ms)
{
    if (!m_collector)
        return true;
    return ms < 0 ? m_collector->wait() : m_collector->wait(QDeadlineTimer(ms));
}

bool CrawlSession::crawlRunning() const
{
    return m_collector && m_collector->isRunning();
}

void CrawlSession::stop()
{
    m_records.state.StopRequested = true;
}

qint64 CrawlSession::storedPageCount() const
{
    return m_collector ? m_collector->storedPageCount() : 0;
}

qint64 CrawlSession::linkRowCount() const
{
    return m_collector ? m_collector->linkRowCount() : 0;
}

bool CrawlSession::loadProject(const QString &projectFile, const QString &workingFile,
                               QString *openError, QString *readError)
{
    m_collector.reset();
    m_checker.reset();
    m_keepFile = false;
    m_lastRefresh = RefreshOutcome();
    m_records.foundLinks.clear();
    if (!m_store.loadProject(projectFile, workingFile, openError))
        return false;
    readError->clear();
    RebuildRecordsFromProject(m_store, m_records.internalUrls, m_records.categories, readError);
    return true;
}

bool CrawlSession::saveProjectAs(const QString &target, QString *error)
{
    return m_store.saveProjectAs(target, error);
}

void CrawlSession::close()
{
    if (m_keepFile)
        m_store.closeKeepingFile();
    else
        m_store.close();
}

const RefreshOutcome &CrawlSession::refresh(QChar decimalSeparator)
{
    m_lastRefresh = RefreshResults(
        m_store, {m_records.internalUrls, m_records.foundLinks, m_records.categories},
        decimalSeparator);
    return m_lastRefresh;
}

QStringList CrawlSession::auditLines(bool crawlCompleted, const QString &noIssuesText) const
{
    QStringList lines = AuditLineTexts(m_lastRefresh.audit);
    if (lines.isEmpty() && crawlCompleted)
        lines << noIssuesText;
    return lines;
}

bool CrawlSession::startStatusCheck(const CrawlOptions &options, StatusCheckObserver &observer)
{
    if (statusCheckRunning())
        return false;
    m_checker = std::make_unique<TResponseCodeChecker>(m_records.foundLinks, m_records.state,
                                                       ChosenStackProbe(options), observer);
    return m_checker->start();
}

void CrawlSession::waitForStatusCheck()
{
    if (m_checker)
        m_checker->wait();
}

bool CrawlSession::statusCheckRunning() const
{
    return m_checker && m_checker->isRunning();
}

void CrawlSession::takeStatuses()
{
    m_lastRefresh.results.foundLinks = m_records.foundLinks.snapshot();
}

ExportOutcome CrawlSession::buildExport(const ExportRequest &request, const QString &fileName,
                                        QChar listSeparator)
{
    StoreExportLookup lookup(m_store);
    return BuildExport(request, fileName, m_lastRefresh.results, lookup, listSeparator);
}

} // namespace pw
