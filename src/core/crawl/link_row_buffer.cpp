/*
 * Collects LINKS rows as a flat list of five strings per row and writes them with multi-row
 * inserts of 32, 8 or 1 rows, so only three statement texts are ever built and prepared. add only
 * appends; flush empties the list first and then splits the rows greedily by size. A failed
 * multi-row insert falls back to single-row inserts for its rows.
 */
#include "crawl/link_row_buffer.h"

#include "store/project_store.h"

#include <array>

namespace pw
{

namespace
{

constexpr int kColumns = 5;
// Statement sizes in rows, largest first; the last must be 1. Few sizes keep few statements
// prepared.
constexpr std::array<int, 3> kChunkRows = {32, 8, 1};

// The three texts are built on the first call and kept; a row count not in kChunkRows gets the
// single-row text.
const QString &InsertStatement(int rows)
{
    static const std::array<QString, kChunkRows.size()> statements = [] {
        std::array<QString, kChunkRows.size()> built;
        for (size_t i = 0; i < kChunkRows.size(); ++i) {
            QString sql = QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values ");
            for (int row = 0; row < kChunkRows[i]; ++row)
                sql += row == 0 ? QStringLiteral("(?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?)");
            built[i] = sql + u';';
        }
        return built;
    }();
    for (size_t i = 0; i < kChunkRows.size(); ++i) {
        if (kChunkRows[i] == rows)
            return statements[i];
    }
    return statements.back();
}

} // namespace

void LinkRowBuffer::add(const QString &pageUrl, const QString &link, const QString &followType,
                        const QString &typeWord, const QString &anchor)
{
    m_values << pageUrl << link << followType << typeWord << anchor;
}

qint64 LinkRowBuffer::flush(ProjectStore &store,
                            const std::function<void(const QString &error)> &rowFailed)
{
    const QStringList values = std::exchange(m_values, {});
    // add always appends five values, so this divides exactly.
    const qsizetype rowCount = values.size() / kColumns;
    qint64 written = 0;
    qsizetype row = 0;
    QString error;
    // Greedy split, largest size first: 45 rows go as one insert of 32, one of 8, then five single
    // rows.
    for (const int chunk : kChunkRows) {
        while (rowCount - row >= chunk) {
            const QStringList part = values.mid(row * kColumns, chunk * kColumns);
            if (store.execute(InsertStatement(chunk), part, &error)) {
                written += chunk;
            } else if (chunk == 1) {
                rowFailed(error);
            } else {
                // A failed statement writes none of its rows; each row on its own says which
                // fail.
                for (int i = 0; i < chunk; ++i) {
                    if (store.execute(InsertStatement(1), part.mid(i * kColumns, kColumns), &error))
                        ++written;
                    else
                        rowFailed(error);
                }
            }
            // The cursor moves on whether or not the rows were written, so a failed row is
            // reported and never retried.
            row += chunk;
        }
    }
    return written;
}

} // namespace pw
