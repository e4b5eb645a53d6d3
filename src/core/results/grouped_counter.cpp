#include "results/grouped_counter.h"

#include <QStringEncoder>
#include <algorithm>
#include <bit>
#include <cstring>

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

quint32 TextHash(const QString &text)
{
    return quint32(qHash(QStringView(text), 0x9e3779b9u));
}

// Whether a is before b in the store's binary text order. URLs share long beginnings, so the
// first difference is looked for four units at a time.
bool StoredTextLess(const QString &a, const QString &b)
{
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i + 4 <= common; i += 4) {
        quint64 x, y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y) {
            // The lowest differing bits belong to the first differing unit (little-endian).
            static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
            i += qsizetype(std::countr_zero(x ^ y) / 16);
            return CodePointRank(pa[i]) < CodePointRank(pb[i]);
        }
    }
    for (; i < common; ++i) {
        if (pa[i] != pb[i])
            return CodePointRank(pa[i]) < CodePointRank(pb[i]);
    }
    return a.size() < b.size();
}

} // namespace

qint32 GroupedCounter::newEntry(const QString &text, const QString &extra)
{
    const auto id = qint32(m_text.size());
    m_text.push_back(text);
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

quint64 GroupedCounter::SlotText(const QString &text)
{
    static_assert(sizeof(const QChar *) == 8);
    const auto address = quint64(quintptr(text.constData()));
    // User-space addresses fit in 48 bits; any other falls back to the group's text.
    if (text.size() >= qsizetype(kLongText) || address >> 48)
        return kLongText;
    return address << 16 | quint64(text.size());
}

qint32 GroupedCounter::find(const QString &text, quint32 hash, size_t *slot) const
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
        QStringView known;
        if (probe.text == kLongText)
            known = m_text[size_t(probe.id)];
        else
            known = QStringView(reinterpret_cast<const QChar *>(probe.text >> 16),
                                qsizetype(probe.text & 0xFFFF));
        if (known.size() == text.size() &&
            std::equal(known.begin(), known.end(), text.constData())) {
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
    const QString &text = m_text[size_t(id)];
    find(text, hash, &at);
    m_slots[at] = {hash, id, SlotText(text)};
    ++m_texts;
}

quint32 GroupedCounter::hashOf(const QString &text)
{
    return TextHash(text);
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
    addHashed(text, TextHash(text), delta, extra);
}

void GroupedCounter::addHashed(const QString &text, quint32 hash, int delta, const QString &extra)
{
    size_t slot = 0;
    qint32 id = find(text, hash, &slot);
    if (id < 0) {
        const QString key = AsStored(text);
        if (key.constData() != text.constData()) {
            hash = TextHash(key);
            id = find(key, hash, &slot);
        }
        if (id < 0) {
            id = newEntry(key, extra);
            insertText(id, hash);
            m_newTexts.push_back(id);
        }
    }
    count(id, delta);
}

void GroupedCounter::addNull(int delta)
{
    if (m_nullId < 0)
        m_nullId = newEntry(QString(), QString());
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
    const auto textLess = [this](qint32 a, qint32 b) {
        return StoredTextLess(m_text[size_t(a)], m_text[size_t(b)]);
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
    rows->texts = m_text.chunks();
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
