/*
 * Reads the current row of a SQLite statement and copies rows out as QVariant lists, with lenient
 * conversions: a missing column, NULL or unparsable value reads as empty text or 0 instead of
 * failing. StoreCursor reads straight from the statement; StoreRecord holds copied values and a
 * column-name list that records can share.
 */
#include "store/store_row.h"

#include <sqlite3.h>

namespace pw
{

QString StoreValueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

qint64 StoreValueInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        // Reals are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2.
        return qint64(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        // Surrounding spaces are ignored, so " 42 " gives 42; "4x" does not parse and gives 0.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? number : 0;
    }
    default:
        return 0;
    }
}

int StoreCursor::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString StoreCursor::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int StoreCursor::columnIndex(const QString &name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (name.compare(columnName(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool StoreCursor::isNull(int column) const
{
    // A column outside the result counts as NULL, so a name that columnIndex cannot find (-1)
    // reads as empty text or 0.
    return column < 0 || column >= columnCount() ||
           sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant StoreCursor::value(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return {};
    }
}

QString StoreCursor::text(int column) const
{
    if (isNull(column))
        return {};
    // SQLite renders integers and reals as text itself; blobs are taken as UTF-8 bytes.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 StoreCursor::integer(int column) const
{
    if (isNull(column))
        return 0;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, column);
    case SQLITE_FLOAT:
        return qint64(sqlite3_column_double(m_stmt, column));
    default:
        // A text or blob column is parsed as a trimmed integer, so "7" gives 7 and "abc" gives 0.
        return StoreValueInteger(QVariant(text(column)));
    }
}

// The column list is kept as passed in, not rebuilt from the cursor, so all records of one query
// can share a single list.
StoreRecord StoreRecord::fromCursor(const StoreCursor &cursor,
                                    std::shared_ptr<const QStringList> columns)
{
    QVariantList values;
    const int count = cursor.columnCount();
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(cursor.value(i));
    return StoreRecord(std::move(columns), std::move(values));
}

int StoreRecord::columnIndex(const QString &name) const
{
    // A default-constructed record has no column list and finds no name.
    if (!m_columns)
        return -1;
    for (qsizetype i = 0; i < m_columns->size(); ++i) {
        if (name.compare(m_columns->at(i), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant StoreRecord::value(int column) const
{
    if (column < 0 || column >= m_values.size())
        return {};
    return m_values.at(column);
}

} // namespace pw
