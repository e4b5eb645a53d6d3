#pragma once

#include "model/counted_rows.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <algorithm>
#include <vector>

namespace pw
{

// How equal counts are ordered: by text ascending or descending, as the store's grouping leaves
// them (a NULL text comes before every other text).
enum class TieOrder { Ascending, Descending };

// The rows of one grouped list ("VALUE, COUNT(*) ... group by VALUE order by HOWMANY DESC"),
// kept up to date row by row while a crawl writes, so that a refresh costs what changed instead
// of a scan of the whole table. Texts compare as the store compares them (UTF-8 bytes), so the
// order is the one the grouped query returns. Not thread-safe: one owner feeds and reads it.
class GroupedCounter
{
  public:
    // keepsExtra: each group keeps a second text from its first row (the Links list's type).
    explicit GroupedCounter(TieOrder ties, bool keepsExtra = false);

    // One more (delta 1) or one fewer (delta -1) row with that text, whether the QString is
    // null or not.
    void add(const QString &text, int delta = 1, const QString &extra = QString());
    // One more row for each of rows, with textOf(row) and extraOf(row): the same as add() for
    // each, with the table look-ups of a few rows under way at once (each mostly waits for
    // memory).
    template <typename Rows, typename TextOf, typename ExtraOf>
    void addEach(const Rows &rows, TextOf textOf, ExtraOf extraOf)
    {
        constexpr size_t kAtOnce = 16;
        quint32 hashes[kAtOnce];
        qsizetype ends[kAtOnce];
        for (size_t begin = 0; begin < rows.size(); begin += kAtOnce) {
            const size_t n = std::min(kAtOnce, rows.size() - begin);
            m_bytes.resize(0);
            for (size_t i = 0; i < n; ++i) {
                const qsizetype start = m_bytes.size();
                AppendStored(textOf(rows[begin + i]), &m_bytes);
                ends[i] = m_bytes.size();
                hashes[i] = hashOf(QByteArrayView(m_bytes).sliced(start, ends[i] - start));
                prefetchSlot(hashes[i]);
            }
            for (size_t i = 0; i < n; ++i)
                prefetchText(hashes[i]);
            for (size_t i = 0; i < n; ++i) {
                const qsizetype start = i == 0 ? 0 : ends[i - 1];
                addHashed(QByteArrayView(m_bytes).sliced(start, ends[i] - start), hashes[i], 1,
                          extraOf(rows[begin + i]));
            }
        }
    }
    // The same for rows whose column is NULL.
    void addNull(int delta);
    // Puts the groups changed since the last call in their places: the new texts are placed
    // among the known ones, each changed group is found and placed in the order, both by
    // searches that start where the last one ended, and the order is copied once around them.
    // What it costs grows with the changed groups, but for that copy.
    void settle();

    // Groups with at least one row, in order, after settle().
    qsizetype size() const { return qsizetype(m_order->ids.size()); }
    // fn(text, isNull, count, extra) for each group in order.
    template <typename Fn> void forEach(Fn fn) const
    {
        static const QString none;
        for (const qint32 id : m_order->ids) {
            const size_t at = size_t(id);
            fn(QString::fromUtf8(m_text.at(at)), id == m_nullId, m_count[at],
               m_keepsExtra ? m_extraTexts[m_extra[at]] : none);
        }
    }
    // The groups in order as they stand after settle(), for readers on any thread.
    std::shared_ptr<const CountedRows> counted() const;

  private:
    // Appends text as the store keeps it: UTF-8, a lone surrogate as a replacement character.
    static void AppendStored(const QString &text, QByteArray *bytes);
    static quint32 hashOf(QByteArrayView bytes);
    void prefetchSlot(quint32 hash) const;
    void prefetchText(quint32 hash) const;
    void addHashed(QByteArrayView bytes, quint32 hash, int delta, const QString &extra);
    qint32 newEntry(QByteArrayView bytes, const QString &extra);
    // The group of a text, or -1; *slot is where it is or would go.
    qint32 find(QByteArrayView bytes, quint32 hash, size_t *slot) const;
    void insertText(qint32 id, quint32 hash);
    void count(qint32 id, int delta);
    void placeNewTexts();
    // Whether a group of count a and text rank ra comes before one of count b and rank rb.
    bool before(qint32 a, quint64 ra, qint32 b, quint64 rb) const;
    // The first place at or after `from` in the order whose group does not come before
    // (count, rank).
    size_t placeFrom(size_t from, qint32 count, quint64 rank) const;

    TieOrder m_ties;
    bool m_keepsExtra;
    // By group id, in order of first appearance. Texts stay where they are put: the lists
    // handed out read them.
    PackedTexts m_text;
    AppendOnlyChunks<quint32> m_extra; // index in m_extraTexts; only when keepsExtra
    std::vector<QString> m_extraTexts;
    QHash<QString, quint32> m_extraIds;
    std::vector<qint32> m_count;
    // Ranks in text order with room between them, so that a new text takes a rank between its
    // neighbours' and the others keep theirs; all are dealt again, in order, when there is no
    // room left. The NULL group's is 0, below every text's. Made at settle(): a crawl that
    // never shows its lists never needs them.
    std::vector<quint64> m_rank;
    static constexpr quint64 kRankEnd = quint64(1) << 63;
    std::vector<char> m_dirty;
    // Non-null texts by hash: open addressing over group ids, with each hash kept so that a
    // probe compares texts only when the hashes agree (URLs share long beginnings), and the
    // text's bytes and length in one word, read without a look at the group. Sixteen bytes a
    // slot: a project holds millions of texts.
    struct Slot {
        quint32 hash = 0;
        qint32 id = -1;
        quint64 text = 0; // bytes' address << 16 | length, or kLongText
    };
    static constexpr quint64 kLongText = 0xFFFF; // read from the group
    static quint64 SlotText(const char *bytes, qsizetype size);
    QByteArray m_bytes; // the texts being looked up, as stored
    std::vector<Slot> m_slots;
    qsizetype m_texts = 0;
    qint32 m_nullId = -1;
    std::vector<qint32> m_byText;   // non-null groups in text order
    std::vector<qint32> m_newTexts; // groups added since the last settle
    // Groups with rows, in list order, as the last settle() left them.
    std::shared_ptr<const CountedOrder> m_order = std::make_shared<const CountedOrder>();
    // The text rank of each place in m_order: the order's keys side by side, so that a search
    // of the order reads no group's own entries.
    std::vector<quint64> m_orderRanks;
    // Groups whose count changed since the last settle, with the count they were placed by.
    struct Changed {
        qint32 id = 0;
        qint32 placedCount = 0;
    };
    std::vector<Changed> m_changed;
};

} // namespace pw
