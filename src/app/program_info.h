#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pw
{

// What the desktop program prints instead of opening a window: its help for "--help" or "-h",
// its name and version for "--version", each the one argument after the program name. Any
// other command line gives none and is the window's to evaluate, so a project file that
// happens to be named like an option is still reachable as "./--help".
std::optional<QString> ProgramInfoText(const QStringList &arguments);

} // namespace pw
