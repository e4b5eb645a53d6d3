#include "store/journal_files.h"

#include "store/sqlite_connection.h"

#include <QFile>

namespace pw
{

namespace
{

QString journalMode(SqliteConnection &connection, const QString &pragma, QString *error)
{
    QString mode;
    connection.query(
        pragma, {},
        [&mode](const StoreCursor &row) {
            mode = row.text(0).toLower();
            return false;
        },
        error);
    return mode;
}

} // namespace

bool UseWriteAheadLog(SqliteConnection &connection)
{
    // SQLite answers with the mode in force afterwards, so a refused switch shows up as the old
    // mode.
    return journalMode(connection, QStringLiteral("PRAGMA journal_mode=WAL;"), nullptr) ==
           QLatin1String("wal");
}

bool CheckpointWholeLog(SqliteConnection &connection, QString *error)
{
    // One row: whether the checkpoint was held up, the log's frames, the frames copied in.
    bool busy = true;
    // busy starts true, so a checkpoint that returns no row counts as refused.
    const bool ran = connection.query(
        QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"), {},
        [&busy](const StoreCursor &row) {
            busy = row.integer(0) != 0;
            return false;
        },
        error);
    if (ran && busy && error)
        *error = QStringLiteral("the working file is being read by another program");
    return ran && !busy;
}

bool LeaveWriteAheadLog(SqliteConnection &connection, QString *error)
{
    QString failure;
    const QString mode =
        journalMode(connection, QStringLiteral("PRAGMA journal_mode=DELETE;"), &failure);
    if (mode == QLatin1String("delete"))
        return true;
    if (error)
        *error =
            failure.isEmpty() ? QStringLiteral("the working file is in use elsewhere") : failure;
    return false;
}

void MarkRollbackJournal(QByteArray &header)
{
    // Only a header that carries the SQLite signature and has both bytes at 2 is changed.
    if (header.size() >= 20 && header.startsWith(QByteArrayView("SQLite format 3\0", 16)) &&
        header[18] == 2 && header[19] == 2) {
        header[18] = 1;
        header[19] = 1;
    }
}

void RemoveLogFiles(const QString &databasePath)
{
    QFile::remove(databasePath + QStringLiteral("-wal"));
    QFile::remove(databasePath + QStringLiteral("-shm"));
}

} // namespace pw
