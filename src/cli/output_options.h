#pragma once

#include "export/export_kind.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw::cli
{

// One --export KIND=FILE.
struct ExportTarget {
    ExportRequest request;
    QString kindText; // as typed, for messages
    QString fileName;
};

// What a command writes once its project is ready: shared by "crawl" and "open".
struct OutputOptions {
    bool checkStatus = false; // crawl only
    QString auditFile;        // "-" is stdout
    std::vector<ExportTarget> exports;
    QString reportFile;

    bool any() const
    {
        return checkStatus || !auditFile.isEmpty() || !exports.empty() || !reportFile.isEmpty();
    }
};

enum class OptionTaken { No, Yes, Error };

// Takes the output option at words[*i] ("--audit FILE" or "--audit=FILE", "--export KIND=FILE",
// "--report FILE", and "--check-status" when allowed), advancing *i past a separate value.
// Returns No for any other word, Error with *error for a malformed one.
OptionTaken TakeOutputOption(const QStringList &words, qsizetype *i, bool allowCheckStatus,
                             OutputOptions *options, QString *error);

// The usage fragment and help text of the output options.
QString OutputOptionsUsage(bool withCheckStatus);
QString OutputOptionsHelp(bool withCheckStatus);

} // namespace pw::cli
