#pragma once

#include "settings/settings.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace pw::cli
{

// The settings a command reads: settingsFile (from --settings), or settings.ini in the settings
// folder when it is empty; read-only, with the --set overrides applied for this run.
std::unique_ptr<Settings> ReadCliSettings(const QString &settingsFile,
                                          const std::vector<std::pair<QString, QString>> &overrides,
                                          const QString &settingsFolder);

} // namespace pw::cli
