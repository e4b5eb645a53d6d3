#include "store/store_files.h"

#include "program_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace pw
{

QString DrawWorkingFileName(const QString &settingsFolder)
{
    const QDir folder(settingsFolder);
    for (;;) {
        const quint32 n = QRandomGenerator::global()->bounded(999999u);
        const QString path = folder.filePath(QStringLiteral("project%1.db").arg(n));
        if (!QFile::exists(path))
            return path;
    }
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
