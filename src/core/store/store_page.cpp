/*
 * Writes one fetched page into the store: looks up its PAGES row by URL, updates or inserts it,
 * then adds its heading rows to a multi-row TAGS insert and flushes it. Every failure goes to the
 * observer as a non-fatal store error, and the remaining writes still run.
 */
#include "store/store_page.h"

#include "crawl/crawl_observer.h"
#include "crawl/page_fields.h"
#include "crawl/records.h"
#include "store/multi_row_insert.h"
#include "store/project_store.h"

namespace pw
{

namespace
{

const QString kFindPage = QStringLiteral("SELECT * FROM PAGES where URL=?;");
const QString kUpdatePage =
    QStringLiteral("update PAGES SET TITLE=?, DESCRIPTION=?, H1TAG=?, WORDCOUNT=?, CONTENTHASH=?, "
                   "STATUSCODE=?, LOADTIME=? where URL=?;");
const QString kInsertPage =
    QStringLiteral("insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,CONTENTHASH,"
                   "STATUSCODE,LOADTIME) values (?,?,?,?,?,?,?,?);");

} // namespace

void StorePage(ProjectStore &store, const CrawlOptions &options, CrawlObserver &observer,
               const QString &url, const QString &html, const QString &wordCountText,
               const QString &contentHash, const QString &loadTime, qint32 statusCode)
{
    // Computes the page fields from the HTML, stripping markup as the live option stands at this
    // call, then hands over to the overload that writes.
    StorePage(store, observer, url, ComputePageFields(html, options.live->stripHtmlMarkup.load()),
              wordCountText, contentHash, loadTime, statusCode);
}

void StorePage(ProjectStore &store, CrawlObserver &observer, const QString &url,
               const PageFields &fields, const QString &wordCountText, const QString &contentHash,
               const QString &loadTime, qint32 statusCode)
{
    // Bound as text like every value, so 404 becomes "404".
    const QString status = QString::number(statusCode);

    QString error;
    bool exists = false;
    if (!store.hasRow(kFindPage, {url}, &exists, &error)) {
        observer.StoreError(error, false);
        // Admission queued the row before the page was fetched, so an update is the likely
        // write; it touches nothing if the row is missing after all.
        exists = true;
    }
    // Each value list follows its statement's placeholders: the update has the URL last, for its
    // where clause; the insert has it first.
    const bool written = exists
                             ? store.execute(kUpdatePage,
                                             {fields.title, fields.description, fields.h1Tag,
                                              wordCountText, contentHash, status, loadTime, url},
                                             &error)
                             : store.execute(kInsertPage,
                                             {url, fields.title, fields.description, fields.h1Tag,
                                              wordCountText, contentHash, status, loadTime},
                                             &error);
    if (!written)
        observer.StoreError(error, false);

    // thread_local keeps one heading buffer per writing thread, reused across calls; each row
    // carries URL, tag and value, matching the three columns of the head.
    thread_local MultiRowInsert tags(QStringLiteral("insert into TAGS (URL,TAG,VALUE)"), 3);
    for (const HeadingRow &row : fields.headingRows)
        tags.add({url, row.tag, row.value});
    tags.flush(store, [&observer](const QString &e) { observer.StoreError(e, false); });
}

} // namespace pw
