#pragma once

#include <QString>

namespace pw
{

// The folder of the files the programs read but never write: the project template empty.db
// and the folder "Languages". In the build tree they lie beside the program; an installed
// program finds them in its data folder (share/pagewarden), reached from the program's own
// folder so that an installed tree can be moved as a whole. The program's folder when neither
// holds a template, so that a missing file is reported where it was first looked for.
QString ProgramDataFolder(const QString &programFolder);
// The same for the running program.
QString ProgramDataFolder();

// The user guide "user-guide.html" in the running program's data folder.
QString UserGuidePath();

} // namespace pw
