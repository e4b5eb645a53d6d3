#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// The project files loaded or saved last, newest first, at most eight, in "recent.txt" in the
// settings folder (shared by every instance that uses the folder, as the URL history is).
inline constexpr int kRecentProjectCount = 8;

// The listed files that still exist, newest first.
QStringList RecentProjects(const QString &settingsFolder);
// Puts a project file first (as an absolute path), drops files that no longer exist and what
// falls beyond the eighth, and writes the list back.
void AddRecentProject(const QString &settingsFolder, const QString &projectFile);

} // namespace pw
