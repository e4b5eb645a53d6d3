#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>

namespace pw
{

class ProjectStore;

// Rows for one table, written together: a statement per row cost more than the rest of a row's
// work in a crawl (each also updates the table's row counter). The rows keep their order, so they
// get the ids that one insert per row would give them.
class MultiRowInsert
{
  public:
    // head: "insert into TABLE (A,B,...)"; columns: how many values each row has.
    MultiRowInsert(const QString &head, int columns);

    // Queues one row; values must hold one value per column.
    void add(const QStringList &values);
    // The same for a row written out in place, without a list made for it.
    void add(std::initializer_list<QString> values);
    bool isEmpty() const { return m_values.isEmpty(); }

    // Writes and forgets the queued rows. When a statement of several rows fails, its rows are
    // tried one by one, so that each failing row is reported once, as with a statement per row.
    // Returns the number of rows written.
    qint64 flush(ProjectStore &store, const std::function<void(const QString &error)> &rowFailed);

  private:
    // Statement sizes in rows, largest first; the last is 1. Halving sizes write any rest below
    // 32 rows with one statement of each size at most: each statement also updates the table's
    // row counter.
    static constexpr std::array<int, 6> kChunkRows = {32, 16, 8, 4, 2, 1};

    const QString &statement(int rows) const;

    int m_columns;
    std::array<QString, kChunkRows.size()> m_statements;
    QStringList m_values; // m_columns per row
};

} // namespace pw
