#include "settings/settings_folder.h"

#include "program_files.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace pw
{

bool IsFolderWritable(const QString &folder)
{
    // A probe of a name no one else uses: instances starting together each create their own
    // (with one fixed name the second saw the first's probe and chose the user's folder), and
    // a probe left behind by a crash does not make the folder look read-only.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("chk-XXXXXX.tmp")));
    return probe.open(); // removed again when probe goes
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
