#pragma once

#include <QStringList>
#include <QTextStream>

namespace pw::cli
{

// Exit statuses of pagewarden-cli.
enum ExitCode {
    ExitOk = 0,
    ExitFailed = 1,
    ExitUsage = 2,
    ExitStartPageFailed = 3,
    ExitGateFailed = 4,
};

// Runs one pagewarden-cli command. args are the words after the program name; normal output goes
// to out, progress and errors to err. Returns the exit status.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace pw::cli
