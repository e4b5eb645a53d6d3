#pragma once

#include <QString>

namespace pw
{

// "project" + a random number from 0 to 999998 + ".db" in the settings folder, redrawn until
// no file of that name exists there. Drawn once per window.
QString DrawWorkingFileName(const QString &settingsFolder);

// The template empty.db in the running program's data folder.
QString DefaultTemplatePath();

// Message texts of the store's failures.
QString DatabaseOpenErrorMessage(const QString &errorText); // two CRs before the text
QString StatementErrorMessage(const QString &errorText);
QString NoDatabaseFileMessage(bool memoryLocation);

} // namespace pw
