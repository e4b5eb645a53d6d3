#pragma once

#include "model/records.h"
#include "model/result_snapshot.h"
#include "output_options.h"

#include <QString>
#include <QTextStream>
#include <utility>
#include <vector>

namespace pw
{
class CrawlSession;
class Settings;
} // namespace pw

namespace pw::cli
{

// A project ready for its outputs: its session, and what the outputs read besides. Everything
// belongs to the caller.
struct ProjectContext {
    CrawlSession &session;
    const Settings &settings;
    CrawlOptions probeOptions; // stack, time-outs, agent and TLS of the status probes
    QString startUrl;          // the report's first line: what the URL box would show
    // After a completed crawl an empty audit reads "No issues have been found."; after a load
    // it stays empty, as the window shows it.
    bool crawlCompleted = false;
    // Set by WriteProjectOutputs when a --fail-on rule failed.
    bool gateFailed = false;
};

// One refresh of the results, then what the options ask for, in this order: the status check,
// the audit, the issues overview, the exports, the report, the gate. Store errors and files that
// were not written are said on err; each step still runs. Returns false when anything went wrong.
// *summary, when given, receives the summary values of the refresh.
bool WriteProjectOutputs(const OutputOptions &options, ProjectContext &project, QTextStream &out,
                         QTextStream &err, SummaryValues *summary = nullptr);

} // namespace pw::cli
