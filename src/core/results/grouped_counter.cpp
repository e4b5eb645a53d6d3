#include "results/grouped_counter.h"

#include <QStringEncoder>
#include <algorithm>
#include <cstring>

namespace pw
{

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
    m_rank.push_back(-1);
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
    m_count[size_t(id)] += delta;
    if (!m_dirty[size_t(id)]) {
        m_dirty[size_t(id)] = 1;
        m_changed.push_back(id);
    }
}

void GroupedCounter::placeNewTexts()
{
    if (m_newTexts.empty())
        return;
    // The store's binary order: bytes, then length.
    const auto textLess = [this](qint32 a, qint32 b) {
        const QByteArrayView x = m_text.at(size_t(a)), y = m_text.at(size_t(b));
        const int order = std::memcmp(x.data(), y.data(), size_t(std::min(x.size(), y.size())));
        return order != 0 ? order < 0 : x.size() < y.size();
    };
    std::sort(m_newTexts.begin(), m_newTexts.end(), textLess);
    // Each new text is searched for among the known ones after where the one before it went,
    // so a few new texts cost a few searches, not a pass of comparisons over every text.
    std::vector<qint32> merged;
    merged.reserve(m_byText.size() + m_newTexts.size());
    auto from = m_byText.begin();
    for (const qint32 id : m_newTexts) {
        const auto to = std::upper_bound(from, m_byText.end(), id, textLess);
        merged.insert(merged.end(), from, to);
        merged.push_back(id);
        from = to;
    }
    merged.insert(merged.end(), from, m_byText.end());
    m_byText = std::move(merged);
    m_newTexts.clear();
    for (size_t i = 0; i < m_byText.size(); ++i)
        m_rank[size_t(m_byText[i])] = qint32(i);
}

bool GroupedCounter::before(qint32 a, qint32 b) const
{
    const qint32 ca = m_count[size_t(a)], cb = m_count[size_t(b)];
    if (ca != cb)
        return ca > cb;
    const qint32 ra = m_rank[size_t(a)], rb = m_rank[size_t(b)];
    return m_ties == TieOrder::Ascending ? ra < rb : ra > rb;
}

void GroupedCounter::settle()
{
    if (m_changed.empty())
        return;
    placeNewTexts();
    std::vector<qint32> changed;
    changed.reserve(m_changed.size());
    for (const qint32 id : m_changed) {
        if (m_count[size_t(id)] > 0)
            changed.push_back(id);
    }

    const auto less = [this](qint32 a, qint32 b) { return before(a, b); };
    std::sort(changed.begin(), changed.end(), less);
    std::vector<qint32> order;
    order.reserve(m_order.size() + changed.size());
    auto next = changed.begin();
    for (const qint32 id : m_order) {
        if (m_dirty[size_t(id)])
            continue;
        while (next != changed.end() && before(*next, id))
            order.push_back(*next++);
        order.push_back(id);
    }
    order.insert(order.end(), next, changed.end());
    m_order = std::move(order);
    for (const qint32 id : m_changed)
        m_dirty[size_t(id)] = 0;
    m_changed.clear();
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
    rows->ids = m_order;
    rows->counts.reserve(m_order.size());
    for (const qint32 id : m_order)
        rows->counts.push_back(m_count[size_t(id)]);
    rows->nullId = m_nullId;
    return rows;
}

} // namespace pw
