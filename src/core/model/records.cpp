/*
 * Holds three lists that the crawler and the views share across threads. InternalUrlList appends
 * each URL once, guarding the rows with a shared mutex and the URL index with a mutex of its own.
 * CategoryList keeps unique texts in the order they were added. FoundLinkList holds either rows of
 * its own or counted rows handed over whole, with responses set per row kept beside the counted
 * rows.
 */
#include "model/records.h"

namespace pw
{

void InternalUrlList::clear()
{
    // The index lock is taken before the row lock, the same order append uses.
    std::lock_guard indexLock(m_indexMutex);
    std::unique_lock lock(m_mutex);
    m_items.clear();
    m_index.clear();
}

qsizetype InternalUrlList::append(const TInternalUrl &entry)
{
    // Holding the index lock from the check to the insert stops two appends of one URL from both
    // adding a row. A duplicate returns -1, otherwise the new row number comes back.
    std::lock_guard indexLock(m_indexMutex);
    if (m_index.contains(entry.FPage))
        return -1;
    qsizetype row = 0;
    {
        // Rows alone are locked exclusively, so readers under the shared lock wait only for the
        // push_back.
        std::unique_lock lock(m_mutex);
        row = qsizetype(m_items.size());
        m_items.push_back(entry);
    }
    // Growing the index rehashes every URL listed: the readers of rows do not wait for it.
    m_index.insert(entry.FPage, row);
    return row;
}

bool InternalUrlList::contains(const QString &page) const
{
    std::lock_guard lock(m_indexMutex);
    return m_index.contains(page);
}

qsizetype InternalUrlList::indexOf(const QString &page) const
{
    std::lock_guard lock(m_indexMutex);
    // A URL that is not listed gives -1.
    return m_index.value(page, -1);
}

qsizetype InternalUrlList::size() const
{
    std::shared_lock lock(m_mutex);
    return qsizetype(m_items.size());
}

TInternalUrl InternalUrlList::at(qsizetype row) const
{
    std::shared_lock lock(m_mutex);
    // A row out of range gives an empty entry instead of failing.
    if (row < 0 || row >= qsizetype(m_items.size()))
        return {};
    return m_items[size_t(row)];
}

std::vector<TInternalUrl> InternalUrlList::snapshot() const
{
    // A block at a time, so the crawler and the views are not held up for a copy of a long
    // list; a row fetched meanwhile may be copied before or after its update.
    std::vector<TInternalUrl> out;
    out.reserve(size_t(size()));
    visit(0, size(), [&out](qsizetype, const TInternalUrl &entry) { out.push_back(entry); });
    return out;
}

void CategoryList::clear()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
    m_seen.clear();
}

bool CategoryList::add(const QString &category)
{
    std::lock_guard lock(m_mutex);
    // A duplicate returns false and leaves the first entry's place unchanged.
    if (m_seen.contains(category))
        return false;
    m_seen.insert(category);
    m_items.push_back(category);
    return true;
}

bool CategoryList::contains(const QString &category) const
{
    std::lock_guard lock(m_mutex);
    return m_seen.contains(category);
}

qsizetype CategoryList::size() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_items.size());
}

QString CategoryList::at(qsizetype row) const
{
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= qsizetype(m_items.size()))
        return {};
    return m_items[size_t(row)];
}

QStringList CategoryList::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return QStringList(m_items.begin(), m_items.end());
}

void FoundLinkList::clear()
{
    std::shared_ptr<const CountedRows> counted;
    std::vector<QString> responses;
    {
        std::lock_guard lock(m_mutex);
        m_items.clear();
        // The counted rows and responses are moved into locals so that they are freed after the
        // lock is released.
        counted = std::exchange(m_counted, {});
        responses.swap(m_countedResponses);
    }
}
void FoundLinkList::assign(std::vector<TFoundlinks> links)
{
    std::shared_ptr<const CountedRows> counted;
    std::vector<QString> responses;
    {
        std::lock_guard lock(m_mutex);
        m_items.swap(links);
        counted = std::exchange(m_counted, {});
        responses.swap(m_countedResponses);
    }
    // The old rows are freed with the lock released: the views read the list under it.
}
void FoundLinkList::assign(std::shared_ptr<const CountedRows> counted)
{
    std::vector<TFoundlinks> links;
    std::vector<QString> responses;
    {
        std::lock_guard lock(m_mutex);
        // The rows of its own are replaced by the counted rows, and the responses are cleared
        // because they were stored by row of the list that is being dropped.
        m_items.swap(links);
        m_counted.swap(counted);
        responses.swap(m_countedResponses);
    }
}
qsizetype FoundLinkList::sizeLocked() const
{
    return qsizetype(m_counted ? m_counted->size() : m_items.size());
}
TFoundlinks FoundLinkList::rowLocked(size_t row) const
{
    if (!m_counted)
        return m_items[row];
    // The response column is taken from the side vector, which is empty until setResponse first
    // fills it, so a row beyond it shows an empty response.
    return {m_counted->text(row), m_counted->extra(row), m_counted->countText(row),
            row < m_countedResponses.size() ? m_countedResponses[row] : QString()};
}
qsizetype FoundLinkList::size() const
{
    std::lock_guard lock(m_mutex);
    return sizeLocked();
}
TFoundlinks FoundLinkList::at(qsizetype row) const
{
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= sizeLocked())
        return {};
    return rowLocked(size_t(row));
}
void FoundLinkList::setResponse(qsizetype row, const QString &response)
{
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= sizeLocked())
        return;
    if (!m_counted) {
        m_items[size_t(row)].FResponse = response;
        return;
    }
    // The counted rows are immutable and never change size, so responses are sized to them once,
    // on the first set.
    if (m_countedResponses.empty())
        m_countedResponses.resize(m_counted->size());
    m_countedResponses[size_t(row)] = response;
}
std::vector<TFoundlinks> FoundLinkList::snapshot() const
{
    std::lock_guard lock(m_mutex);
    // The rows of its own are copied whole under the lock.
    if (!m_counted)
        return m_items;
    std::vector<TFoundlinks> rows;
    rows.reserve(m_counted->size());
    for (size_t row = 0; row < m_counted->size(); ++row)
        rows.push_back(rowLocked(row));
    return rows;
}

qsizetype UrlLengthNoScheme(const QString &url)
{
    if (url.startsWith(QLatin1String("http://")))
        return url.size() - 7;
    if (url.startsWith(QLatin1String("https://")))
        return url.size() - 8;
    return url.size();
}

} // namespace pw
