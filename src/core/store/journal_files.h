#pragma once

#include <QByteArray>
#include <QString>

namespace pw
{

class SqliteConnection;

// The journal of a working file: write-ahead while it is open, so that a second connection reads
// beside the writer; a rollback journal on disk, as every saved project has.

// Puts the connection's file in write-ahead log mode. False, leaving the mode as it was, where
// the file system offers no shared memory for the log's index.
bool UseWriteAheadLog(SqliteConnection &connection);

// Copies every committed page of the log into the file and empties the log. Refused (false with
// the reason) while another connection still reads an older state of the file; the caller holds
// back its own readers first.
bool CheckpointWholeLog(SqliteConnection &connection, QString *error);

// Back to a rollback journal: the log is copied in and deleted, with its index, and the header
// says rollback mode again. Needs the only connection to the file.
bool LeaveWriteAheadLog(SqliteConnection &connection, QString *error);

// Marks the header of a database file (its first bytes, at least 20) as that of a rollback
// journal file: bytes 18 and 19, the write and read versions, are 2 in write-ahead log mode and
// 1 otherwise. A file with no log beside it then opens as a rollback journal file.
void MarkRollbackJournal(QByteArray &header);

// Deletes the log and its index beside a database file, where a closed connection left them.
void RemoveLogFiles(const QString &databasePath);

} // namespace pw
