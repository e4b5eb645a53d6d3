#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace pw
{

// Conversions shared by the cursor and the stored record: a column that is missing or NULL
// reads as empty text or 0, so project files from older versions load whatever they have.
QString StoreValueText(const QVariant &value);
qint64 StoreValueInteger(const QVariant &value);

// The current row of a running query, read by column name (case-insensitive, as SQL names
// are) or by position. Valid only inside the row callback.
class StoreCursor
{
  public:
    explicit StoreCursor(sqlite3_stmt *stmt) : m_stmt(stmt) {}

    int columnCount() const;
    QString columnName(int column) const;
    // -1 when the result has no such column.
    int columnIndex(const QString &name) const;
    bool isNull(int column) const;

    QVariant value(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    QString text(const QString &name) const { return text(columnIndex(name)); }
    qint64 integer(const QString &name) const { return integer(columnIndex(name)); }

  private:
    sqlite3_stmt *m_stmt;
};

// One row copied out of a query, for results that are read after the store lock is released.
class StoreRecord
{
  public:
    StoreRecord() = default;
    StoreRecord(std::shared_ptr<const QStringList> columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values))
    {
    }
    static StoreRecord fromCursor(const StoreCursor &cursor,
                                  std::shared_ptr<const QStringList> columns);

    int columnCount() const { return int(m_values.size()); }
    int columnIndex(const QString &name) const;
    QVariant value(int column) const;
    QString text(int column) const { return StoreValueText(value(column)); }
    qint64 integer(int column) const { return StoreValueInteger(value(column)); }
    QString text(const QString &name) const { return text(columnIndex(name)); }
    qint64 integer(const QString &name) const { return integer(columnIndex(name)); }

  private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

using StoreRecords = std::vector<StoreRecord>;

} // namespace pw
