#pragma once

#include "command_line.h"
#include "model/records.h"
#include "store/project_store.h"

#include <QString>

namespace pw::cli
{

// What a crawl takes from the settings: the options, where the database lives, and the folder
// of the working file.
struct CrawlSetup {
    CrawlOptions options;
    DatabaseLocation databaseLocation = DatabaseLocation::File;
    QString settingsFolder;
};

// Reads the settings file that the arguments name (or the settings folder's), applies the --set
// overrides and fills the setup. Nothing is written.
bool LoadCrawlSetup(const CommandArgs &args, CrawlSetup *setup, QString *error);

} // namespace pw::cli
