/*
 * Turns a crawl's records into statements on a ProjectStore and decides when they are committed.
 * Between beginPage and endPage a page's rows are written. Its link rows are queued in one
 * MultiRowInsert and flushed at endPage, and its heading rows go into another that storePage
 * flushes. Every failure passes through failed, which marks the shared WrittenRows incomplete.
 * When a WrittenRows is set, titles, headings and links that were written in full are also handed
 * to it.
 */
#include "store/crawl_writer.h"

#include "store/project_store.h"
#include "store/signal_tables.h"
#include "store/statements.h"

namespace pw
{

namespace
{

constexpr int kPagesPerCommit = 64;
constexpr qint64 kCommitIntervalMs = 500;

// The heading rows of a page by level, as TAGS.TAG names them ("H1" to "H4").
std::vector<WrittenRowBatch::Heading> WrittenHeadings(const PageFields &fields)
{
    std::vector<WrittenRowBatch::Heading> out;
    out.reserve(fields.headingRows.size());
    // The level is the digit after the tag's first character: "H3" gives 3, and a tag that is not
    // exactly two characters long gives 0.
    for (const HeadingRow &row : fields.headingRows)
        out.push_back({row.tag.size() == 2 ? row.tag.at(1).digitValue() : 0, row.value});
    return out;
}

} // namespace

// Five values per link row (page URL, link, follow type, type word, anchor) and three per heading
// row (URL, tag, value), in the order the add calls pass them.
CrawlWriter::CrawlWriter(ProjectStore &store, ErrorHandler onError)
    : m_store(store), m_onError(std::move(onError)), m_links(statements::InsertLinkRows, 5),
      m_tags(statements::InsertTagRows, 3)
{
}

CrawlWriter::~CrawlWriter()
{
    commit();
}

void CrawlWriter::setWrittenRows(std::shared_ptr<WrittenRows> rows)
{
    m_written = std::move(rows);
}

// Every failure is reported; the grouped columns of a failed write are no longer known.
void CrawlWriter::failed(const QString &error, bool boxed)
{
    if (m_written)
        m_written->markIncomplete();
    m_onError(error, boxed);
}

void CrawlWriter::beginPage()
{
    m_store.beginBatch();
}

void CrawlWriter::endPage()
{
    // Link rows are written before the page is counted, so a commit taken here includes them.
    flushLinks();
    // The timer is invalid until the first commit, so the first ended page always commits. After
    // that, a page ending 600 ms after the last commit commits even with only 3 pages pending.
    if (++m_uncommittedPages >= kPagesPerCommit || !m_sinceCommit.isValid() ||
        m_sinceCommit.elapsed() >= kCommitIntervalMs)
        commit();
}

void CrawlWriter::commit()
{
    m_sinceCommit.start();
    if (m_uncommittedPages == 0)
        return;
    // The timer restarts even with nothing pending. The count is reset before committing, so the
    // pages of a failed commit are not retried; commitBatch rolls the batch back in that case.
    m_uncommittedPages = 0;
    QString error;
    if (!m_store.commitBatch(&error))
        failed(error, false);
}

void CrawlWriter::queuePage(const QString &url, qint32 depth)
{
    QString error;
    // The savepoint that executeInTransaction sets makes a failed insert undo only itself, even
    // inside an open page batch.
    if (!m_store.executeInTransaction(statements::InsertQueuedPage, {url, QString::number(depth)},
                                      &error))
        failed(error, false); // the entry stays and is still fetched
    else if (m_written)
        m_written->addQueuedPage();
}

void CrawlWriter::addLink(const LinkRecord &row)
{
    m_links.add({row.pageUrl, row.link, row.followType, row.typeWord, row.anchor});
    if (m_written)
        m_writtenLinks.push_back({row.link, row.typeWord, row.anchor});
}

void CrawlWriter::flushLinks()
{
    if (m_links.isEmpty())
        return;
    const qint64 written =
        m_links.flush(m_store, [this](const QString &error) { failed(error, true); });
    m_linkRows += written;
    if (m_written) {
        // Links reach WrittenRows only when every queued row was written, since the copy cannot
        // tell which rows failed. Otherwise they are dropped, and failed has already marked the
        // rows incomplete.
        if (written == qint64(m_writtenLinks.size()))
            m_written->addLinks(std::move(m_writtenLinks));
        m_writtenLinks.clear();
    }
}

qint64 CrawlWriter::pageId(const QString &url)
{
    qint64 id = -1;
    QString error;
    // Only the first matching row is taken, because the callback returns false. No row or a failed
    // read leaves -1.
    if (!m_store.forEachRow(
            statements::SelectPageIdByUrl, {url},
            [&id](const StoreCursor &row) {
                id = row.integer(0);
                return false;
            },
            &error))
        failed(error, false);
    return id;
}

qint64 CrawlWriter::storePage(const QString &url, const PageFields &fields,
                              const QString &wordCountText, const QString &contentHash,
                              const QString &loadTime, qint32 statusCode)
{
    const QString status = QString::number(statusCode);
    QString error;
    qint64 id = -1;
    bool looked = m_store.forEachRow(
        statements::SelectPageIdByUrl, {url},
        [&id](const StoreCursor &row) {
            id = row.integer(0);
            return false;
        },
        &error);
    if (!looked)
        failed(error, false);
    // Admission queued the row before the page was fetched, so an update is the likely write
    // when the look-up failed; it touches nothing if the row is missing after all.
    const bool exists = id >= 0 || !looked;
    // The two statements bind the same values in different orders: the update takes the URL last
    // and the insert first.
    const bool written = exists
                             ? m_store.execute(statements::UpdatePage,
                                               {fields.title, fields.description, fields.h1Tag,
                                                wordCountText, contentHash, status, loadTime, url},
                                               &error)
                             : m_store.execute(statements::InsertFetchedPage,
                                               {url, fields.title, fields.description, fields.h1Tag,
                                                wordCountText, contentHash, status, loadTime},
                                               &error);
    if (!written)
        failed(error, false);
    // Heading rows are written even when the page row failed, and they are flushed now rather than
    // at endPage. Their failures are not boxed.
    for (const HeadingRow &row : fields.headingRows)
        m_tags.add({url, row.tag, row.value});
    const qint64 headings = m_tags.flush(m_store, [this](const QString &e) { failed(e, false); });
    // WrittenRows learns of the page only when its row and all its heading rows went in; the flag
    // tells whether the row was found before this write.
    if (m_written && written && headings == qint64(fields.headingRows.size()))
        m_written->addPage({fields.title, fields.description, id >= 0}, WrittenHeadings(fields));
    // After an insert, or an update made without a successful look-up, the ID is read back by URL;
    // a failed write returns -1.
    if (id < 0 && written)
        id = pageId(url);
    return id;
}

namespace
{

QString NumberOrEmpty(qint64 value)
{
    return value < 0 ? QString() : QString::number(value);
}

} // namespace

void CrawlWriter::storeSignals(const PageSignalsRow &row)
{
    // There is no PAGES row to attach the signals to, so nothing is written.
    if (row.pageId < 0)
        return;
    QString error;
    if (!m_store.execute(statements::ReplacePageSignals,
                         {QString::number(row.pageId), NumberOrEmpty(row.firstByteMs),
                          NumberOrEmpty(row.totalMs), NumberOrEmpty(row.bytesTransferred),
                          NumberOrEmpty(row.bytesDecoded), row.contentType, row.finalUrl,
                          QString::number(row.redirectHops), row.canonical, row.metaRobots,
                          row.xRobotsTag, row.robotsTxt, QString::number(row.hreflangCount),
                          QString::number(row.imagesWithoutAlt), row.imagesWithoutAltSrc,
                          NumberOrEmpty(row.inlinks), row.indexability, row.indexabilityReason},
                         &error))
        failed(error, false);
}

void CrawlWriter::storeRedirectChain(const RedirectChainRow &row)
{
    QString error;
    if (!m_store.execute(statements::InsertRedirectChain,
                         {QString::number(row.pageId), row.startUrl, QString::number(row.hops),
                          row.chain, row.finalUrl, QString::number(row.finalStatus),
                          QString::number(row.loop ? 1 : 0), QString::number(row.tooLong ? 1 : 0)},
                         &error))
        failed(error, false);
}

void CrawlWriter::storeZeroInlinks()
{
    QString error;
    if (!m_store.execute(statements::ZeroInlinks, {}, &error))
        failed(error, false);
}

void CrawlWriter::storeInlinks(const QString &url, qint32 inlinks)
{
    QString error;
    if (!m_store.execute(statements::UpdateInlinks, {QString::number(inlinks), url}, &error))
        failed(error, false);
}

void CrawlWriter::storeRedirectEnd(qint64 pageId, const QString &finalUrl, qint32 hops)
{
    QString error;
    if (!m_store.execute(statements::UpdateRedirectEnd,
                         {finalUrl, QString::number(hops), QString::number(pageId)}, &error))
        failed(error, false);
}

} // namespace pw
