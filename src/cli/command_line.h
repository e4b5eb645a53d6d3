#pragma once

#include "output_options.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace pw::cli
{

enum class Command { Crawl, Open, Analyze, Compare, Why };

// One command line as typed, for either command; what the command has no option for stays empty.
struct CommandArgs {
    QString operand;       // START of crawl, PROJECT of open, URL of analyze, OLD of compare
    QString secondOperand; // NEW of compare, URL of why
    QString settingsFile;  // empty: the settings folder's settings.ini
    std::vector<std::pair<QString, QString>> overrides; // --set KEY=VALUE, in order
    QString dbFile;                                     // empty: DatabaseLocation rules
    bool quiet = false;
    bool help = false;
    OutputOptions outputs; // what is written once the project is ready
    // analyze: the files of the word list, the image list and the meta-tag list
    QString wordsFile;
    QString imagesFile;
    QString metaFile;
    // compare: the CSV file of the rows
    QString csvFile;
};

// Parses the words after the command's name. On a usage error returns false and says why in
// *error.
bool ParseCommandLine(Command command, const QStringList &words, CommandArgs *args, QString *error);

// The usage lines and the full --help text of one command.
QString CommandUsage(Command command);
QString CommandHelp(Command command);

// The usage of the program as a whole, and its --help text.
QString ProgramUsage();
QString ProgramHelp();

} // namespace pw::cli
