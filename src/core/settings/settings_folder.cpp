#include "settings/settings_folder.h"

#include "program_files.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pw
{

bool IsFolderWritable(const QString &folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("chk.tmp")));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

QString ChooseSettingsFolder(const QString &programFolder, const QString &appDataRoot)
{
    const QString portable = QDir(programFolder).absolutePath();
    // An installed program keeps its data apart (share/pagewarden), and the user's files go to
    // the user's folder even where bin/ is writable, as in a prefix inside the home folder.
    if (ProgramDataFolder(programFolder) == portable && IsFolderWritable(programFolder))
        return portable;
    const QString folder =
        QDir(appDataRoot).filePath(companyName() + QLatin1Char('/') + productName());
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString ChooseSettingsFolder()
{
    return ChooseSettingsFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

} // namespace pw
