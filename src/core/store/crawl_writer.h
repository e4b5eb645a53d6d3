#pragma once

#include "model/page_record.h"
#include "model/page_signals.h"
#include "store/multi_row_insert.h"
#include "store/written_rows.h"

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace pw
{

class ProjectStore;

// One LINKS row as the crawl records it.
struct LinkRecord {
    QString pageUrl;
    QString link;
    QString followType;
    QString typeWord;
    QString anchor;
};

// Every row a crawl writes, and when the writes are committed. A page's writes go between
// beginPage and endPage; endPage writes the page's link rows and commits once a group of pages
// is full or half a second old: a commit writes every page of the file that the group changed,
// and the same index and table pages change on every page. Readers on the same connection see
// the rows before the commit. A failing statement is reported through onError (boxed for link
// rows, as the window shows them) and skipped; the next one still runs.
class CrawlWriter
{
  public:
    using ErrorHandler = std::function<void(const QString &error, bool boxed)>;

    CrawlWriter(ProjectStore &store, ErrorHandler onError);
    // Commits the open group.
    ~CrawlWriter();
    CrawlWriter(const CrawlWriter &) = delete;
    CrawlWriter &operator=(const CrawlWriter &) = delete;

    void beginPage();
    void endPage();
    // Commits the pages written since the last commit, if any.
    void commit();

    // The PAGES row of a newly admitted URL (URL, depth), in a transaction of its own.
    void queuePage(const QString &url, qint32 depth);
    // A link row of the current page, written at endPage.
    void addLink(const LinkRecord &row);
    // A fetched page: its PAGES row (updated when admission queued it, inserted otherwise), then
    // one TAGS row per non-empty H1 to H4 line. Returns the ID of the PAGES row, -1 when the
    // writes failed.
    qint64 storePage(const QString &url, const PageFields &fields, const QString &wordCountText,
                     const QString &contentHash, const QString &loadTime, qint32 statusCode);
    // The ID of the URL's PAGES row, -1 when there is none.
    qint64 pageId(const QString &url);
    // The page's PAGE_SIGNALS row, replacing an earlier one.
    void storeSignals(const PageSignalsRow &row);
    void storeRedirectChain(const RedirectChainRow &row);
    // What is known only once the crawl has ended: how many pages link to a page, and where
    // a page's redirects end on the stack that does not follow them.
    void storeZeroInlinks(); // every page not counted below
    void storeInlinks(const QString &url, qint32 inlinks);
    void storeRedirectEnd(qint64 pageId, const QString &finalUrl, qint32 hops);

    // Tells rows what each later write puts in the grouped columns (null: nobody asks).
    void setWrittenRows(std::shared_ptr<WrittenRows> rows);

    // LINKS rows written so far.
    qint64 linkRows() const { return m_linkRows.load(); }

  private:
    void flushLinks();
    void failed(const QString &error, bool boxed);

    ProjectStore &m_store;
    ErrorHandler m_onError;
    MultiRowInsert m_links;
    MultiRowInsert m_tags;
    int m_uncommittedPages = 0;
    QElapsedTimer m_sinceCommit;
    std::atomic<qint64> m_linkRows{0};
    std::shared_ptr<WrittenRows> m_written;
    std::vector<WrittenRowBatch::Link> m_writtenLinks; // the queued link rows, when told
};

} // namespace pw
