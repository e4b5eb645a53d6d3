#include "history/url_history.h"

#include "text/text_file.h"

#include <QDir>
#include <QLockFile>
#include <QSaveFile>

namespace pw
{

namespace
{

// Long enough for any other instance's read-modify-write; a lock left by a crashed instance
// is recognised as stale by QLockFile and taken over.
constexpr int kLockWaitMs = 10000;

void writeHistoryFile(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(utf8BomCrLfText(lines));
    file.commit();
}

} // namespace

QString historyFilePath(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("history.txt"));
}

QStringList readHistoryFile(const QString &path)
{
    return readTextFileLines(path, TextFallback::Utf8ThenAnsi);
}

QStringList HistoryEkle(const QString &settingsFolder, const QString &url)
{
    const QString path = historyFilePath(settingsFolder);
    if (url.isEmpty())
        return readHistoryFile(path);

    // Without the lock after the wait, the write still goes ahead: the user's URL is kept,
    // and the rename still keeps the file whole.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(kLockWaitMs);

    QStringList lines = readHistoryFile(path);
    lines.removeAll(url);
    lines.prepend(url);
    writeHistoryFile(path, lines);
    return lines;
}

} // namespace pw
