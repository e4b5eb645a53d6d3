#include "cli_settings.h"

#include <QDir>

namespace pw::cli
{

std::unique_ptr<Settings> ReadCliSettings(const QString &settingsFile,
                                          const std::vector<std::pair<QString, QString>> &overrides,
                                          const QString &settingsFolder)
{
    const QString path =
        settingsFile.isEmpty() ? QDir(settingsFolder).filePath(Settings::fileName()) : settingsFile;
    // Read-only: the command line never writes the settings file, whatever it overrides.
    auto settings = std::make_unique<Settings>(path, true);
    for (const auto &[key, value] : overrides)
        settings->setOverride(key, value);
    return settings;
}

} // namespace pw::cli
