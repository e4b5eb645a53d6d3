#pragma once

#include <QString>

namespace pw
{

// Whether a file can be created in folder: creates a probe file of a name of its own there and
// removes it again at once.
bool IsFolderWritable(const QString &folder);

// The folder of settings.ini, history.txt and the working databases: the program's folder
// when it is writable and not an installed program's (portable use, the build tree), else
// appDataRoot/Brenlow/Pagewarden, created when missing. Chosen once per window.
QString ChooseSettingsFolder(const QString &programFolder, const QString &appDataRoot);
// The same for the running program and this user's application-data folder.
QString ChooseSettingsFolder();

} // namespace pw
