#pragma once

// Runs pagewarden-cli in-process, as tests of its commands do.

#include "cli.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pw::test
{

struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

inline CliResult RunCli(const QStringList &args)
{
    CliResult result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = pw::cli::run(args, out, err);
    out.flush();
    err.flush();
    return result;
}

} // namespace pw::test
