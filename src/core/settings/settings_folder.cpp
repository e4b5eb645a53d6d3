#include "settings/settings_folder.h"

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
    if (IsFolderWritable(programFolder))
        return QDir(programFolder).absolutePath();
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
