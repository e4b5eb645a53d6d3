#include "results/grouped_counter.h"

#include <QStringEncoder>
#include <algorithm>
#include <cstring>

namespace pw
{

namespace
{

// The first place in [from, size) where holds(place) is false, for a holds() true up to some
// place and false after it: searched in steps that double from `from`, so that places looked
// up in order cost what lies between them, not a search of the whole range.
template <typename Holds> size_t GallopFrom(size_t from, size_t size, Holds holds)
{
    if (from >= size || !holds(from))
        return from;
    // holds(low); high is the end or a place where it does not hold.
    size_t low = from, step = 1, high = from + 1;
    while (high < size && holds(high)) {
        low = high;
        step *= 2;
        high = from + step;
    }
    high = std::min(high, size);
    ++low;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (holds(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

void GroupedCounter::AppendStored(const QString &text, QByteArray *bytes)
{
    const qsizetype size = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype at = bytes->size();
    // Most texts are ASCII: copied a byte a unit in one pass, checked as they go.
    bytes->resize(at + size);
    char *out = bytes->data() + at;
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        seen |= units[i];
        out[i] = char(units[i]);
    }
    if (seen < 0x80)
        return;
    // Encoded as the store encodes it: a lone surrogate becomes a replacement character (toUtf8
    // would write '?').
    QStringEncoder encode(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    bytes->resize(at + encode.requiredSpace(size));
    char *end = encode.appendToBuffer(bytes->data() + at, text);
    bytes->resize(end - bytes->constData());
}

quint32 GroupedCounter::hashOf(QByteArrayView bytes)
{
    return quint32(qHash(bytes, 0x9e3779b9u));
}

qint32 GroupedCounter::newEntry(QByteArrayView bytes, const QString &extra)
{
    const auto id = qint32(m_text.size());
    m_text.append(bytes);
    if (m_keepsExtra) {
        auto known = m_extraIds.constFind(extra);
        if (known == m_extraIds.cend()) {
            known = m_extraIds.insert(extra, quint32(m_extraTexts.size()));
            m_extraTexts.push_back(extra);
        }
        m_extra.push_back(*known);
    }
    m_count.push_back(0);
    m_dirty.push_back(0);
    return id;
}

quint64 GroupedCounter::SlotText(const char *bytes, qsizetype size)
{
    static_assert(sizeof(const char *) == 8);
    const auto address = quint64(quintptr(bytes));
    // User-space addresses fit in 48 bits; any other falls back to the group's text.
    if (size >= qsizetype(kLongText) || address >> 48)
        return kLongText;
    return address << 16 | quint64(size);
}

qint32 GroupedCounter::find(QByteArrayView bytes, quint32 hash, size_t *slot) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &probe = m_slots[at];
        if (probe.id < 0) {
            *slot = at;
            return -1;
        }
        if (probe.hash != hash)
            continue;
        const QByteArrayView known =
            probe.text == kLongText
                ? m_text.at(size_t(probe.id))
                : QByteArrayView(reinterpret_cast<const char *>(probe.text >> 16),
                                 qsizetype(probe.text & 0xFFFF));
        if (known.size() == bytes.size() &&
            (known.empty() || std::memcmp(known.data(), bytes.data(), size_t(known.size())) == 0)) {
            *slot = at;
            return probe.id;
        }
    }
}

void GroupedCounter::insertText(qint32 id, quint32 hash)
{
    // Kept at most half full, so probes stay short.
    if (size_t(m_texts + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old =
            std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(1024, m_slots.size() * 2)));
        const size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.id < 0)
                continue;
            size_t at = slot.hash & mask;
            while (m_slots[at].id >= 0)
                at = (at + 1) & mask;
            m_slots[at] = slot;
        }
    }
    size_t at = 0;
    const QByteArrayView bytes = m_text.at(size_t(id));
    find(bytes, hash, &at);
    m_slots[at] = {hash, id, SlotText(bytes.data(), bytes.size())};
    ++m_texts;
}

void GroupedCounter::prefetchSlot(quint32 hash) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
}

void GroupedCounter::prefetchText(quint32 hash) const
{
    if (m_slots.empty())
        return;
    const Slot &slot = m_slots[hash & (m_slots.size() - 1)];
    if (slot.hash == hash && slot.text != kLongText)
        __builtin_prefetch(reinterpret_cast<const void *>(slot.text >> 16));
}

void GroupedCounter::add(const QString &text, int delta, const QString &extra)
{
    m_bytes.resize(0);
    AppendStored(text, &m_bytes);
    addHashed(m_bytes, hashOf(m_bytes), delta, extra);
}

void GroupedCounter::addHashed(QByteArrayView bytes, quint32 hash, int delta, const QString &extra)
{
    size_t slot = 0;
    qint32 id = find(bytes, hash, &slot);
    if (id < 0) {
        id = newEntry(bytes, extra);
        insertText(id, hash);
        m_newTexts.push_back(id);
    }
    count(id, delta);
}

void GroupedCounter::addNull(int delta)
{
    if (m_nullId < 0)
        m_nullId = newEntry(QByteArrayView(), QString());
    count(m_nullId, delta);
}

void GroupedCounter::count(qint32 id, int delta)
{
    if (!m_dirty[size_t(id)]) {
        m_dirty[size_t(id)] = 1;
        m_changed.push_back({id, m_count[size_t(id)]});
    }
    m_count[size_t(id)] += delta;
}

void GroupedCounter::placeNewTexts()
{
    m_rank.resize(m_text.size(), 0);
    if (m_newTexts.empty())
        return;
    // The store's binary order: bytes, then length.
    const auto textLess = [this](qint32 a, qint32 b) {
        const QByteArrayView x = m_text.at(size_t(a)), y = m_text.at(size_t(b));
        const int order = std::memcmp(x.data(), y.data(), size_t(std::min(x.size(), y.size())));
        return order != 0 ? order < 0 : x.size() < y.size();
    };
    std::sort(m_newTexts.begin(), m_newTexts.end(), textLess);
    // Each run of new texts that falls between the same two known ones is searched for once,
    // after where the run before it went, and spread over the ranks between those two.
    std::vector<qint32> merged;
    merged.reserve(m_byText.size() + m_newTexts.size());
    bool crowded = false;
    auto from = m_byText.begin();
    for (size_t first = 0; first < m_newTexts.size();) {
        const qint32 text = m_newTexts[first];
        const auto to =
            m_byText.begin() +
            qsizetype(GallopFrom(size_t(from - m_byText.begin()), m_byText.size(),
                                 [&](size_t at) { return !textLess(text, m_byText[at]); }));
        size_t last = first + 1;
        while (last < m_newTexts.size() &&
               (to == m_byText.end() || textLess(m_newTexts[last], *to)))
            ++last;
        const quint64 low = to == m_byText.begin() ? 0 : m_rank[size_t(*(to - 1))];
        const quint64 high = to == m_byText.end() ? kRankEnd : m_rank[size_t(*to)];
        const auto count = quint64(last - first);
        if (high - low <= count) {
            crowded = true;
        } else {
            const quint64 step = (high - low) / (count + 1);
            for (size_t i = first; i < last; ++i)
                m_rank[size_t(m_newTexts[i])] = low + step * quint64(i - first + 1);
        }
        merged.insert(merged.end(), from, to);
        merged.insert(merged.end(), m_newTexts.begin() + qsizetype(first),
                      m_newTexts.begin() + qsizetype(last));
        from = to;
        first = last;
    }
    merged.insert(merged.end(), from, m_byText.end());
    m_byText = std::move(merged);
    m_newTexts.clear();
    if (crowded) {
        // Dealt again in the same order, so the order of the groups placed so far holds.
        const quint64 step = kRankEnd / quint64(m_byText.size() + 1);
        for (size_t i = 0; i < m_byText.size(); ++i)
            m_rank[size_t(m_byText[i])] = step * quint64(i + 1);
        for (size_t at = 0; at < m_orderRanks.size(); ++at)
            m_orderRanks[at] = m_rank[size_t(m_order->ids[at])];
    }
}

bool GroupedCounter::before(qint32 a, quint64 ra, qint32 b, quint64 rb) const
{
    if (a != b)
        return a > b;
    return m_ties == TieOrder::Ascending ? ra < rb : ra > rb;
}

size_t GroupedCounter::placeFrom(size_t from, qint32 count, quint64 rank) const
{
    const CountedOrder &order = *m_order;
    return GallopFrom(from, order.ids.size(), [&](size_t at) {
        return before(order.counts[at], m_orderRanks[at], count, rank);
    });
}

void GroupedCounter::settle()
{
    if (m_changed.empty())
        return;
    placeNewTexts();
    // The keys of the changed groups, read once: where each stood (by the count it was placed
    // with; text ranks are unique, so the place is exact) and where it goes now.
    struct Key {
        quint64 rank;
        qint32 count;
        qint32 id;
    };
    std::vector<Key> leaving;
    std::vector<Key> arriving;
    leaving.reserve(m_changed.size());
    arriving.reserve(m_changed.size());
    for (const Changed &changed : m_changed) {
        const auto id = size_t(changed.id);
        m_dirty[id] = 0;
        if (changed.placedCount > 0)
            leaving.push_back({m_rank[id], changed.placedCount, changed.id});
        if (m_count[id] > 0)
            arriving.push_back({m_rank[id], m_count[id], changed.id});
    }
    m_changed.clear();
    const auto keyLess = [this](const Key &a, const Key &b) {
        return before(a.count, a.rank, b.count, b.rank);
    };
    std::sort(leaving.begin(), leaving.end(), keyLess);
    std::sort(arriving.begin(), arriving.end(), keyLess);
    std::vector<size_t> leavingAt(leaving.size());
    for (size_t i = 0, from = 0; i < leaving.size(); ++i) {
        from = leavingAt[i] = placeFrom(from, leaving[i].count, leaving[i].rank);
        Q_ASSERT(m_order->ids[from] == leaving[i].id);
    }
    std::vector<size_t> arrivingAt(arriving.size());
    for (size_t i = 0, from = 0; i < arriving.size(); ++i)
        from = arrivingAt[i] = placeFrom(from, arriving[i].count, arriving[i].rank);

    // The new order: the old one copied in runs, without the groups leaving, with the arriving
    // ones put before the first old group that does not come before them.
    const CountedOrder &old = *m_order;
    const size_t size = old.ids.size();
    const size_t newSize = size - leaving.size() + arriving.size();
    auto order = std::make_shared<CountedOrder>();
    order->ids.reserve(newSize);
    order->counts.reserve(newSize);
    std::vector<quint64> ranks;
    ranks.reserve(newSize);
    size_t at = 0, left = 0, arrived = 0;
    while (true) {
        size_t stop = size;
        if (left < leaving.size())
            stop = std::min(stop, leavingAt[left]);
        if (arrived < arriving.size())
            stop = std::min(stop, arrivingAt[arrived]);
        order->ids.insert(order->ids.end(), old.ids.begin() + qsizetype(at),
                          old.ids.begin() + qsizetype(stop));
        order->counts.insert(order->counts.end(), old.counts.begin() + qsizetype(at),
                             old.counts.begin() + qsizetype(stop));
        ranks.insert(ranks.end(), m_orderRanks.begin() + qsizetype(at),
                     m_orderRanks.begin() + qsizetype(stop));
        at = stop;
        for (; arrived < arriving.size() && arrivingAt[arrived] == at; ++arrived) {
            order->ids.push_back(arriving[arrived].id);
            order->counts.push_back(arriving[arrived].count);
            ranks.push_back(arriving[arrived].rank);
        }
        if (left < leaving.size() && leavingAt[left] == at) {
            ++left;
            ++at;
        } else if (at >= size) {
            break;
        }
    }
    m_order = std::move(order);
    m_orderRanks = std::move(ranks);
}

GroupedCounter::GroupedCounter(TieOrder ties, bool keepsExtra)
    : m_ties(ties), m_keepsExtra(keepsExtra)
{
}

std::shared_ptr<const CountedRows> GroupedCounter::counted() const
{
    auto rows = std::make_shared<CountedRows>();
    rows->texts = m_text.frozen();
    if (m_keepsExtra) {
        rows->extras = m_extra.chunks();
        rows->extraTexts = m_extraTexts;
    }
    rows->order = m_order;
    rows->nullId = m_nullId;
    return rows;
}

} // namespace pw
