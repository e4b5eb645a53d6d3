#pragma once

#include "output_options.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace pw::cli
{

// The arguments of "pagewarden-cli crawl", as typed.
struct CrawlArgs {
    QString start;
    QString settingsFile;                               // empty: the settings folder's settings.ini
    std::vector<std::pair<QString, QString>> overrides; // --set KEY=VALUE, in order
    QString dbFile;                                     // empty: DatabaseLocation rules
    bool quiet = false;
    bool help = false;
    OutputOptions outputs; // what is written after the crawl
};

// Reads the value of --set ("KEY=VALUE", the key in any case) and appends the key as the
// settings file spells it with its value; false with *error for an unknown key or no "=".
bool ParseSettingOverride(const QString &text, std::vector<std::pair<QString, QString>> *overrides,
                          QString *error);

// Parses the words after "crawl". On a usage error returns false and says why in *error.
bool ParseCrawlArgs(const QStringList &words, CrawlArgs *args, QString *error);

} // namespace pw::cli
