#pragma once

#include "output_options.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace pw::cli
{

// The arguments of "pagewarden-cli open", as typed.
struct OpenArgs {
    QString project;
    QString settingsFile;                               // empty: the settings folder's
    std::vector<std::pair<QString, QString>> overrides; // --set KEY=VALUE, in order
    OutputOptions outputs;
    bool help = false;
};

// Parses the words after "open". On a usage error returns false and says why in *error.
bool ParseOpenArgs(const QStringList &words, OpenArgs *args, QString *error);

QString OpenUsage();
QString OpenHelp();

} // namespace pw::cli
