#pragma once

#include <QHash>
#include <QString>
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
    explicit GroupedCounter(TieOrder ties) : m_ties(ties) {}

    // One more (delta 1) or one fewer (delta -1) row with that text, whether the QString is
    // null or not. extra is kept from the group's first row (the Links list's type word).
    void add(const QString &text, int delta = 1, const QString &extra = QString());
    // The same for rows whose column is NULL.
    void addNull(int delta);
    // Puts the groups changed since the last call in their places: a sort of the changed groups
    // and one pass over the rest.
    void settle();

    // Groups with at least one row, in order, after settle().
    qsizetype size() const { return qsizetype(m_order.size()); }
    // fn(text, isNull, countText, extra) for each group in order.
    template <typename Fn> void forEach(Fn fn) const
    {
        for (const qint32 id : m_order) {
            const Entry &entry = m_entries[size_t(id)];
            fn(entry.text, entry.null, countText(entry), entry.extra);
        }
    }

  private:
    struct Entry {
        QString text;
        QString extra;
        QString countText; // cached decimal of count when above 1
        qint32 count = 0;
        bool null = false;
        bool dirty = false;
    };

    const QString &countText(const Entry &entry) const;
    bool before(qint32 a, qint32 b) const;
    qint32 entryFor(const QString &text, const QString &extra);
    void count(qint32 id, int delta);

    TieOrder m_ties;
    std::vector<Entry> m_entries;
    QHash<QString, qint32> m_ids; // non-null texts
    qint32 m_nullId = -1;
    std::vector<qint32> m_order; // groups with rows, in list order
    std::vector<qint32> m_dirty; // groups changed since the last settle
    QString m_one = QStringLiteral("1");
};

} // namespace pw
