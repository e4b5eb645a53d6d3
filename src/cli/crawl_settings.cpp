/*
 * Builds a crawl's setup from the settings: the file the arguments name, or the default file name
 * in the chosen settings folder, opened read-only with each --set override applied in order, then
 * copied into the crawl options and the database location.
 */
#include "crawl_settings.h"

#include "settings/settings.h"
#include "settings/settings_folder.h"

#include <QDir>

namespace pw::cli
{

bool LoadCrawlSetup(const CommandArgs &args, CrawlSetup *setup, QString *)
{
    // The folder is chosen even when a settings file is given, because the setup carries it either
    // way.
    setup->settingsFolder = ChooseSettingsFolder();
    const QString path = args.settingsFile.isEmpty()
                             ? QDir(setup->settingsFolder).filePath(Settings::fileName())
                             : args.settingsFile;
    // Read-only: the command line never writes the settings file, whatever it overrides.
    Settings settings(path, true);
    for (const auto &[key, value] : args.overrides)
        settings.setOverride(key, value);
    FillCrawlOptions(settings, &setup->options);
    setup->databaseLocation = settings.databaseLocation();
    // Returns true in every case, and *error is never written.
    return true;
}

} // namespace pw::cli
