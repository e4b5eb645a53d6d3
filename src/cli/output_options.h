#pragma once

#include "export/export_kind.h"
#include "gate/gate_report.h"
#include "gate/gate_rule.h"

#include <QString>
#include <optional>
#include <vector>

namespace pw::cli
{

// One --export KIND=FILE.
struct ExportTarget {
    ExportRequest request;
    QString kindText; // as typed, for messages
    QString fileName;
};

// The build gate: rules, the project they count from, and the file for CI systems.
struct GateOptions {
    std::vector<GateRule> rules; // --fail-on, in order
    QString baselineFile;
    std::optional<GateFormat> format;
    QString outputFile;

    bool any() const { return !rules.empty() || !baselineFile.isEmpty() || format.has_value(); }
};

// What a command writes once its project is ready: shared by "crawl" and "open".
struct OutputOptions {
    bool checkStatus = false; // crawl only
    QString auditFile;        // "-" is stdout
    bool issues = false;      // the issues overview on stdout
    std::vector<ExportTarget> exports;
    bool wide = false; // internal-urls exports with the Indexability columns
    QString reportFile;
    GateOptions gate;

    bool any() const
    {
        return checkStatus || !auditFile.isEmpty() || issues || !exports.empty() ||
               !reportFile.isEmpty() || gate.any();
    }
};

} // namespace pw::cli
