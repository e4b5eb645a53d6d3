/*
 * Finds the read-only data folder by looking for empty.db beside the program, then at a path
 * relative to it, and falls back to the program's folder.
 */
#include "program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef PW_DATA_FROM_BIN
#define PW_DATA_FROM_BIN "../share/pagewarden"
#endif

namespace pw
{

QString ProgramDataFolder(const QString &programFolder)
{
    const QDir beside(programFolder);
    const QString templateName = QStringLiteral("empty.db");
    if (QFileInfo::exists(beside.filePath(templateName)))
        return beside.absolutePath();
    // absoluteFilePath joins the relative path to the program folder and cleanPath folds the "..",
    // so /opt/pw/bin gives /opt/pw/share/pagewarden.
    const QString installed =
        QDir::cleanPath(beside.absoluteFilePath(QStringLiteral(PW_DATA_FROM_BIN)));
    if (QFileInfo::exists(QDir(installed).filePath(templateName)))
        return installed;
    return beside.absolutePath();
}

QString ProgramDataFolder()
{
    return ProgramDataFolder(QCoreApplication::applicationDirPath());
}

QString UserGuidePath()
{
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("user-guide.html"));
}

} // namespace pw
