/*
 * Picks and frees the per-window working database file and builds the store's file paths and
 * message texts. A name is reserved by creating it as an empty file, so ReleaseWorkingFileName can
 * tell an unused reservation by its zero size.
 */
#include "store/store_files.h"

#include "program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace pw
{

QString DrawWorkingFileName(const QString &settingsFolder)
{
    const QDir folder(settingsFolder);
    for (;;) {
        // bounded(999999u) excludes its bound, so n runs from 0 to 999998.
        const quint32 n = QRandomGenerator::global()->bounded(999999u);
        const QString path = folder.filePath(QStringLiteral("project%1.db").arg(n));
        QFile reservation(path);
        // NewOnly fails when the file already exists, which is what makes the drawn name
        // exclusive.
        if (reservation.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // A folder that takes no file: the name is as good as any, and the store's open says
        // what is wrong.
        if (!QFile::exists(path))
            return path;
    }
}

void ReleaseWorkingFileName(const QString &path)
{
    const QFileInfo file(path);
    // An empty path, a folder or a file with any content is left in place.
    if (!path.isEmpty() && file.isFile() && file.size() == 0)
        QFile::remove(path);
}

QString DefaultTemplatePath()
{
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("empty.db"));
}

QString DatabaseOpenErrorMessage(const QString &errorText)
{
    return QStringLiteral("Exception raised with message:\r\r") + errorText;
}

QString StatementErrorMessage(const QString &errorText)
{
    return QStringLiteral("Exception raised with message: ") + errorText;
}

QString NoDatabaseFileMessage(bool memoryLocation)
{
    QString text = QStringLiteral("No database file was found!");
    if (memoryLocation)
        text += QStringLiteral("\r\rDatabase Location: Memory");
    return text;
}

} // namespace pw
