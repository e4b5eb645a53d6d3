#include "model/records.h"

namespace pw
{

void InternalUrlList::clear()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
    m_index.clear();
}

qsizetype InternalUrlList::append(const TInternalUrl &entry)
{
    std::lock_guard lock(m_mutex);
    if (m_index.contains(entry.FPage))
        return -1;
    const qsizetype row = qsizetype(m_items.size());
    m_items.push_back(entry);
    m_index.insert(entry.FPage, row);
    return row;
}

bool InternalUrlList::contains(const QString &page) const
{
    std::lock_guard lock(m_mutex);
    return m_index.contains(page);
}

qsizetype InternalUrlList::indexOf(const QString &page) const
{
    std::lock_guard lock(m_mutex);
    return m_index.value(page, -1);
}

qsizetype InternalUrlList::size() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_items.size());
}

TInternalUrl InternalUrlList::at(qsizetype row) const
{
    std::lock_guard lock(m_mutex);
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
    std::lock_guard lock(m_mutex);
    m_items.clear();
}

void FoundLinkList::assign(std::vector<TFoundlinks> links)
{
    {
        std::lock_guard lock(m_mutex);
        m_items.swap(links);
    }
    // The old rows are freed with the lock released: the views read the list under it.
}

qsizetype FoundLinkList::size() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_items.size());
}

TFoundlinks FoundLinkList::at(qsizetype row) const
{
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= qsizetype(m_items.size()))
        return {};
    return m_items[size_t(row)];
}

void FoundLinkList::setResponse(qsizetype row, const QString &response)
{
    std::lock_guard lock(m_mutex);
    if (row >= 0 && row < qsizetype(m_items.size()))
        m_items[size_t(row)].FResponse = response;
}

std::vector<TFoundlinks> FoundLinkList::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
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
