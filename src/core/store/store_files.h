#pragma once

#include <QString>

namespace pw
{

// "project" + a random number from 0 to 999998 + ".db" in the settings folder, redrawn until
// a file of that name could be created there as a new, empty file: the name is then this
// caller's, and an instance starting at the same moment cannot draw it too. The store copies
// the template or project over it. Drawn once per window.
QString DrawWorkingFileName(const QString &settingsFolder);

// Removes a drawn working file that was never used (still empty), as a window that neither
// crawled nor loaded leaves it.
void ReleaseWorkingFileName(const QString &path);

// The template empty.db in the running program's data folder.
QString DefaultTemplatePath();

// Message texts of the store's failures.
QString DatabaseOpenErrorMessage(const QString &errorText); // two CRs before the text
QString StatementErrorMessage(const QString &errorText);
QString NoDatabaseFileMessage(bool memoryLocation);

} // namespace pw
