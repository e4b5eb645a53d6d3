#pragma once

#include "crawl/crawl_observer.h"
#include "crawl/page_loader.h"
#include "crawl/page_pipeline.h"
#include "crawl/process_link.h"
#include "crawl/redirect_chains.h"
#include "crawl/skip_log.h"
#include "model/records.h"
#include "robots/robots_gate.h"
#include "store/crawl_writer.h"
#include "threads/worker_thread.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace pw
{

class ProjectStore;

// The first-level folder of a URL: "blog" for the paths /blog/post and /blog/, none for /blog.
QString FirstFolder(const QString &url);

// The crawler: walks one site breadth first from the start URL, admits internal URLs into the
// page list up to the page limit, and writes PAGES, LINKS and TAGS rows. Runs on its own thread
// (start()) or on the caller's (Execute()); reports through the observer. Its stop flag is the
// crawl state's StopRequested. The lists, the state and the store belong to the caller and must
// outlive the crawl.
class TCollector
{
  public:
    TCollector(const CrawlOptions &options, CrawlState &state, InternalUrlList &urls,
               CategoryList &categories, ProjectStore &store, CrawlObserver &observer);
    // Stops a running crawl (at its next check) and waits for its thread.
    ~TCollector();
    TCollector(const TCollector &) = delete;
    TCollector &operator=(const TCollector &) = delete;

    // Replaces how a page is fetched (by default FetchPage with the crawl's options).
    void setFetcher(PageFetcher fetcher);
    // Replaces how robots.txt is fetched (by default FetchRobotsTxt with the crawl's options).
    void setRobotsFetcher(RobotsGate::Fetcher fetcher);
    // Where the grouped columns of the rows written go, for the refresh (before start()).
    void setWrittenRows(std::shared_ptr<WrittenRows> rows)
    {
        m_writer.setWrittenRows(std::move(rows));
    }

    // The thread body: run clock, crawl loop, completion (or the failure that ended the crawl).
    void Execute();

    // The crawl on its own thread; false while one runs.
    bool start()
    {
        return m_thread.start([this] { Execute(); });
    }
    bool isRunning() const { return m_thread.isRunning(); }
    // Waits up to ms for the thread to end (ms < 0: as long as it takes); true when it has.
    bool wait(int ms = -1) { return m_thread.wait(ms); }
    void requestStop() { m_thread.requestStop(); }
    // The crawl's thread once started (for its finished signal).
    QThread *thread() const { return m_thread.thread(); }

    // LINKS rows written and pages fetched and stored, for summaries.
    qint64 linkRowCount() const { return m_writer.linkRows(); }
    qint64 storedPageCount() const { return m_storedPages; }
    // Why the start page (the first admitted) yielded no page: no answer, or an error status;
    // empty when it was fetched or never reached. Read it once the crawl has ended.
    QString startPageError() const;

  private:
    // The crawl loop. False when an error ended it; *error says which.
    bool CollectNow(QString *error);
    bool CrawlPages(QString *error);
    // Queues the admitted pages after index for loading ahead, as far as the pipeline takes.
    void QueueAhead(PagePipeline &pipeline, qint64 index);
    bool ProcessPageLinks(const PageLinks &links, const QString &pageUrl, qint32 depth,
                          QString *error);
    // Notes why a found URL is not crawled; writes the notes once enough have gathered.
    void NoteSkipped(const QString &url, const SkipReason &reason, const QString &source);
    void WriteSkipped();
    // One found URL through the URL rules; records what they decide.
    bool Process(const QString &href, const QString &pageUrl, const QString &followType,
                 const QString &anchorText, const QString &baseHref, qint32 depth, QString *error);
    // The fetcher the pipeline uses: under Respect it fetches nothing that robots.txt blocks.
    PageFetcher GatedFetcher() const;
    // A page's PAGE_SIGNALS row and, when it redirected, its chain (or its step of one).
    void StoreSignals(qint64 pageId, const QString &url, const LoadedPage &page,
                      RobotsVerdict robots);
    // What only the whole crawl tells: inlinks, and the chains of the stack that does not
    // follow redirects.
    void FinishSignals();

    // Admits url unless listed or over the limit; its row in the page list, -1 when unlisted.
    qsizetype InternalListeyeEkle(const QString &url, qint32 depth);
    // One more page (m_linkingRow) links to the page of that row, counted once per page.
    void CountInlink(qsizetype row);
    void AddLinkRow(const QString &link, const QString &pageUrl, const QString &followType,
                    const QString &anchorText, const QString &typeWord);
    void CategoryEkle(const QString &url);

    class PageBatch;

    CrawlOptions m_options;
    CrawlState &m_state;
    InternalUrlList &m_urls;
    CategoryList &m_categories;
    CrawlObserver &m_observer;
    PageFetcher m_fetcher;
    // The URL rules with the crawl's ignore masks (its IgnoreURLS): set while CollectNow runs.
    const LinkProcessor *m_links = nullptr;
    ProjectStore &m_store;
    CrawlWriter m_writer;
    std::unique_ptr<RobotsGate> m_robots;
    // What was found and not crawled, written with the page groups.
    SkipLog m_skips;
    RedirectLedger m_redirects;
    struct Inlinks {
        qint32 count = 0;       // distinct other pages linking here
        qint64 lastSource = -1; // the row of the last page counted
    };
    std::vector<Inlinks> m_inlinks; // by row of the page list
    qint64 m_linkingRow = -1;       // the row of the page whose links are processed
    bool m_countingLinks = false;   // while a page's links (not a redirect) are processed
    std::atomic<qint64> m_storedPages{0};
    mutable std::mutex m_startPageMutex;
    QString m_startPageError;
    // Last: it waits for the thread before the members the thread uses go.
    WorkerThread m_thread;
};

} // namespace pw
