#include "results/grouped_counter.h"

#include <QStringEncoder>
#include <algorithm>

namespace pw
{

namespace
{

// The store keeps text as UTF-8, which has no place for a lone surrogate: it is written as a
// replacement character, and groups with the other texts that become the same bytes.
QString AsStored(const QString &text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0xD800 || unit >= 0xE000)
            continue;
        if (unit < 0xDC00 && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        // Encoded as the store encodes it (toUtf8 would write '?').
        QStringEncoder encode(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        return QString::fromUtf8(QByteArray(encode(text)));
    }
    return text;
}

// UTF-16 units in the order of the code points (and so of the UTF-8 bytes) they encode:
// surrogates, which stand for code points above U+FFFF, go after every other unit.
inline unsigned CodePointRank(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    return unit < 0xE000 ? unit + 0x2000u : unit - 0x800u;
}

// <0, 0, >0 as a is before, equal to or after b in the store's binary text order.
int CompareAsStored(const QString &a, const QString &b)
{
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype common = std::min(a.size(), b.size());
    const auto [ia, ib] = std::mismatch(pa, pa + common, pb);
    if (ia != pa + common)
        return CodePointRank(*ia) < CodePointRank(*ib) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

qint32 GroupedCounter::entryFor(const QString &text, const QString &extra)
{
    const QString key = AsStored(text);
    auto found = m_ids.constFind(key);
    if (found != m_ids.constEnd())
        return found.value();
    const auto id = qint32(m_entries.size());
    m_ids.insert(key, id);
    m_entries.push_back({key, extra, QString(), 0, false, false});
    return id;
}

void GroupedCounter::add(const QString &text, int delta, const QString &extra)
{
    count(entryFor(text, extra), delta);
}

void GroupedCounter::addNull(int delta)
{
    if (m_nullId < 0) {
        m_nullId = qint32(m_entries.size());
        m_entries.push_back({QString(), QString(), QString(), 0, true, false});
    }
    count(m_nullId, delta);
}

void GroupedCounter::count(qint32 id, int delta)
{
    Entry &entry = m_entries[size_t(id)];
    entry.count += delta;
    if (!entry.dirty) {
        entry.dirty = true;
        m_dirty.push_back(id);
    }
}

const QString &GroupedCounter::countText(const Entry &entry) const
{
    return entry.count == 1 ? m_one : entry.countText;
}

bool GroupedCounter::before(qint32 a, qint32 b) const
{
    const Entry &x = m_entries[size_t(a)];
    const Entry &y = m_entries[size_t(b)];
    if (x.count != y.count)
        return x.count > y.count;
    // NULL is the lowest text.
    int order = x.null == y.null ? CompareAsStored(x.text, y.text) : (x.null ? -1 : 1);
    return m_ties == TieOrder::Ascending ? order < 0 : order > 0;
}

void GroupedCounter::settle()
{
    if (m_dirty.empty())
        return;
    std::vector<qint32> kept;
    kept.reserve(m_order.size());
    for (const qint32 id : m_order) {
        if (!m_entries[size_t(id)].dirty)
            kept.push_back(id);
    }
    std::vector<qint32> changed;
    changed.reserve(m_dirty.size());
    for (const qint32 id : m_dirty) {
        Entry &entry = m_entries[size_t(id)];
        entry.dirty = false;
        entry.countText = entry.count > 1 ? QString::number(entry.count) : QString();
        if (entry.count > 0)
            changed.push_back(id);
    }
    m_dirty.clear();
    const auto less = [this](qint32 a, qint32 b) { return before(a, b); };
    std::sort(changed.begin(), changed.end(), less);
    m_order.clear();
    m_order.reserve(kept.size() + changed.size());
    std::merge(kept.begin(), kept.end(), changed.begin(), changed.end(),
               std::back_inserter(m_order), less);
}

} // namespace pw
