#include "history/recent_projects.h"

#include "text/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace pw
{

namespace
{

QString recentFilePath(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("recent.txt"));
}

QStringList existingOnly(const QStringList &lines)
{
    QStringList files;
    for (const QString &line : lines)
        if (!line.isEmpty() && !files.contains(line) && QFileInfo(line).isFile())
            files << line;
    return files;
}

} // namespace

QStringList RecentProjects(const QString &settingsFolder)
{
    return existingOnly(
               readTextFileLines(recentFilePath(settingsFolder), TextFallback::Utf8ThenAnsi))
        .mid(0, kRecentProjectCount);
}

void AddRecentProject(const QString &settingsFolder, const QString &projectFile)
{
    const QString path = recentFilePath(settingsFolder);
    // The same lock discipline as the URL history: instances saving at once lose no line.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(10000);
    QStringList files = existingOnly(readTextFileLines(path, TextFallback::Utf8ThenAnsi));
    const QString absolute = QFileInfo(projectFile).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return; // the list is a convenience: a read-only settings folder keeps none
    file.write(utf8BomCrLfText(files.mid(0, kRecentProjectCount)));
    file.commit();
}

} // namespace pw
