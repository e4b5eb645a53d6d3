#include "store/crawl_writer.h"

#include "store/project_store.h"
#include "store/statements.h"

namespace pw
{

namespace
{

constexpr int kPagesPerCommit = 64;
constexpr qint64 kCommitIntervalMs = 500;

} // namespace

CrawlWriter::CrawlWriter(ProjectStore &store, ErrorHandler onError)
    : m_store(store), m_onError(std::move(onError)), m_links(statements::InsertLinkRows, 5),
      m_tags(statements::InsertTagRows, 3)
{
}

CrawlWriter::~CrawlWriter()
{
    commit();
}

void CrawlWriter::beginPage()
{
    m_store.beginBatch();
}

void CrawlWriter::endPage()
{
    flushLinks();
    if (++m_uncommittedPages >= kPagesPerCommit || !m_sinceCommit.isValid() ||
        m_sinceCommit.elapsed() >= kCommitIntervalMs)
        commit();
}

void CrawlWriter::commit()
{
    m_sinceCommit.start();
    if (m_uncommittedPages == 0)
        return;
    m_uncommittedPages = 0;
    QString error;
    if (!m_store.commitBatch(&error))
        m_onError(error, false);
}

void CrawlWriter::queuePage(const QString &url, qint32 depth)
{
    QString error;
    if (!m_store.executeInTransaction(statements::InsertQueuedPage, {url, QString::number(depth)},
                                      &error))
        m_onError(error, false); // the entry stays and is still fetched
}

void CrawlWriter::addLink(const LinkRecord &row)
{
    m_links.add({row.pageUrl, row.link, row.followType, row.typeWord, row.anchor});
}

void CrawlWriter::flushLinks()
{
    if (m_links.isEmpty())
        return;
    m_linkRows += m_links.flush(m_store, [this](const QString &error) { m_onError(error, true); });
}

void CrawlWriter::storePage(const QString &url, const PageFields &fields,
                            const QString &wordCountText, const QString &contentHash,
                            const QString &loadTime, qint32 statusCode)
{
    const QString status = QString::number(statusCode);
    QString error;
    bool exists = false;
    if (!m_store.hasRow(statements::SelectPageByUrl, {url}, &exists, &error)) {
        m_onError(error, false);
        // Admission queued the row before the page was fetched, so an update is the likely
        // write; it touches nothing if the row is missing after all.
        exists = true;
    }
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
        m_onError(error, false);
    for (const HeadingRow &row : fields.headingRows)
        m_tags.add({url, row.tag, row.value});
    m_tags.flush(m_store, [this](const QString &e) { m_onError(e, false); });
}

} // namespace pw
