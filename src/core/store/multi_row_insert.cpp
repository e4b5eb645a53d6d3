/*
 * Queues rows as flat value lists and writes them with prebuilt insert statements of 32, 16, 8, 4,
 * 2 or 1 rows. The constructor builds these statements once, and statement picks one by row count.
 */
#include "store/multi_row_insert.h"

#include "store/project_store.h"

namespace pw
{

MultiRowInsert::MultiRowInsert(const QString &head, int columns) : m_columns(columns)
{
    QString row = QStringLiteral("(?");
    for (int i = 1; i < columns; ++i)
        row += QStringLiteral(",?");
    row += u')';
    // For head "insert into T (A,B)" and 2 rows, the result is "insert into T (A,B) values
    // (?,?),(?,?);".
    for (size_t i = 0; i < kChunkRows.size(); ++i) {
        QString sql = head + QStringLiteral(" values ") + row;
        for (int r = 1; r < kChunkRows[i]; ++r)
            sql += u',' + row;
        m_statements[i] = sql + u';';
    }
}

const QString &MultiRowInsert::statement(int rows) const
{
    for (size_t i = 0; i < kChunkRows.size(); ++i) {
        if (kChunkRows[i] == rows)
            return m_statements[i];
    }
    // Any size not in the table gets the one-row statement.
    return m_statements.back();
}

void MultiRowInsert::add(const QStringList &values)
{
    Q_ASSERT(values.size() == m_columns);
    m_values += values;
}

void MultiRowInsert::add(std::initializer_list<QString> values)
{
    Q_ASSERT(qsizetype(values.size()) == m_columns);
    for (const QString &value : values)
        m_values.append(value);
}

qint64 MultiRowInsert::flush(ProjectStore &store,
                             const std::function<void(const QString &error)> &rowFailed)
{
    // The queue is emptied up front, so rows are forgotten even when they fail.
    const QStringList values = std::exchange(m_values, {});
    // Values beyond the last whole row are not written.
    const qsizetype rowCount = values.size() / m_columns;
    qint64 written = 0;
    qsizetype row = 0;
    QString error;
    for (const int chunk : kChunkRows) {
        // Sizes are taken largest first, so 45 rows go as 32, 8, 4 and 1.
        while (rowCount - row >= chunk) {
            const QStringList part = values.mid(row * m_columns, chunk * m_columns);
            if (store.execute(statement(chunk), part, &error)) {
                written += chunk;
            } else if (chunk == 1) {
                // A one-row failure is reported once, with no retry.
                rowFailed(error);
            } else {
                // A failed statement writes none of its rows; each row on its own says which
                // fail.
                for (int i = 0; i < chunk; ++i) {
                    if (store.execute(statement(1), part.mid(i * m_columns, m_columns), &error))
                        ++written;
                    else
                        rowFailed(error);
                }
            }
            row += chunk;
        }
    }
    return written;
}

} // namespace pw
