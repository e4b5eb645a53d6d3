#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// The start URLs of earlier crawls, newest first, in "history.txt" in the settings folder.
// The file is shared by every program instance that uses the same settings folder.

QString historyFilePath(const QString &settingsFolder);

// The lines of a history file, empty lines included: UTF-8 (or what its byte-order mark says),
// Windows-1252 when the bytes are not valid UTF-8. A missing or unreadable file gives no lines.
QStringList readHistoryFile(const QString &path);

// With an empty url: the history as it stands. Otherwise removes every line equal to url
// (exact, case-sensitive), puts url first, writes the file back and returns the new list.
// The read-modify-write holds a lock file, and the file is replaced in one rename, so
// instances adding at the same moment lose no line and never leave a torn file. A failed
// write is not reported: the returned list still holds url.
QStringList HistoryEkle(const QString &settingsFolder, const QString &url);

} // namespace pw
