#pragma once

#include "export/export_kind.h"

#include <QString>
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
    bool issues = false;      // the issues overview on stdout
    std::vector<ExportTarget> exports;
    bool wide = false; // internal-urls exports with the Indexability columns
    QString reportFile;

    bool any() const
    {
        return checkStatus || !auditFile.isEmpty() || issues || !exports.empty() ||
               !reportFile.isEmpty();
    }
};

} // namespace pw::cli
