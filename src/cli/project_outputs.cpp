/*
 * Writes everything a command asks for once its project is loaded or crawled. WriteProjectOutputs
 * refreshes the session's results once and hands that outcome, or the session itself, to each step
 * in turn: status check, audit, issues table, exports, PDF report and build gate. Each step
 * reports its own problems on err through say() and returns false. The caller folds those results
 * into one without skipping later steps. The status check runs on another thread and is polled
 * here so that stop signals can reach it.
 */
#include "project_outputs.h"

#include "audit/audit_rules.h"
#include "crawl_progress.h"
#include "export/export_file.h"
#include "gate/gate_check.h"
#include "issues_table.h"
#include "pdf_report.h"
#include "report_content.h"
#include "report_settings.h"
#include "session/crawl_session.h"
#include "settings/settings.h"
#include "status_check_progress.h"
#include "translation/translation.h"

#include <QGuiApplication>
#include <QLocale>
#include <atomic>

namespace pw::cli
{

namespace
{

// How soon a stop signal reaches a running status check.
constexpr int kStopPollMs = 100;

void say(QTextStream &err, const QString &message)
{
    err << "pagewarden-cli: " << ConsoleText(message) << '\n';
    err.flush();
}

bool checkStatusCodes(ProjectContext &project, QTextStream &err)
{
    CrawlSession &session = project.session;
    StatusCheckProgress progress(session.records().foundLinks, err);
    // The stop signals raise the crawl's flag; the check has a flag of its own, so a signal
    // from its start on is passed to it (one that stopped the crawl does not stop the check).
    std::atomic<bool> &signalled = session.records().state.StopRequested;
    signalled = false;
    session.startStatusCheck(project.probeOptions, progress);
    // The loop ends only when waitForStatusCheck returns true. Until then the flag is looked at
    // every kStopPollMs milliseconds, and stopStatusCheck is called again on each poll while the
    // flag stays raised.
    while (!session.waitForStatusCheck(kStopPollMs)) {
        if (signalled.load())
            session.stopStatusCheck();
    }
    // The check reports a failure only through the progress object, so that message alone decides
    // the result here.
    if (progress.failure().isEmpty())
        return true;
    say(err, QStringLiteral("status check ended by an error: ") + progress.failure());
    return false;
}

bool writeAudit(const QString &target, const QStringList &lines, QTextStream &out, QTextStream &err)
{
    QString text;
    // Every line, including the last, ends in CR LF. With no lines, an empty file is written, or
    // nothing goes to stdout.
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    if (target == QLatin1String("-")) {
        out << text;
        out.flush();
        return true;
    }
    QString error;
    if (WriteExportFile(target, text.toUtf8(), &error))
        return true;
    say(err, QStringLiteral("cannot write the audit to %1: %2").arg(target, error));
    return false;
}

bool writeExports(const std::vector<ExportTarget> &targets, bool wide, ProjectContext &project,
                  QTextStream &err)
{
    bool ok = true;
    // The separator comes from the current system locale, so the same command can give different
    // files on machines with different locale settings.
    const QChar separator = ListSeparatorFor(QLocale());
    for (const ExportTarget &target : targets) {
        ExportRequest request = target.request;
        // The wide flag applies to internal-urls exports only; every other kind keeps its request
        // as parsed.
        request.wide = wide && request.kind == ExportKind::InternalUrls;
        const ExportOutcome outcome =
            project.session.buildExport(request, target.fileName, separator);
        for (const QString &message : outcome.errors)
            say(err, message);
        // Messages from building an export mark the run as failed, yet any bytes that came with
        // them are still written.
        ok = ok && outcome.errors.isEmpty();
        // An export whose file extension gives no bytes is noted on err, but it does not make the
        // run fail.
        if (!outcome.bytes) {
            say(err, QStringLiteral("%1: nothing written to %2 (its extension chooses no form "
                                    "of this export)")
                         .arg(target.kindText, target.fileName));
            continue;
        }
        QString error;
        if (!WriteExportFile(target.fileName, *outcome.bytes, &error)) {
            say(err, QStringLiteral("%1: cannot write %2: %3")
                         .arg(target.kindText, target.fileName, error));
            ok = false;
        }
    }
    return ok;
}

bool writeReport(const QString &fileName, const ProjectContext &project,
                 const QStringList &auditLines, QTextStream &err)
{
    // main creates a QGuiApplication only when some argument begins with "--report"; otherwise the
    // report stops here.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        say(err, QStringLiteral("the PDF report needs the program's GUI application object"));
        return false;
    }
    const ReportData data =
        TranslatedReportData(project.startUrl, project.session.lastRefresh().results, auditLines);
    QString error;
    if (ExportPdfReport(fileName, data, ReadReportOptions(project.settings), BothReportSections(),
                        &error))
        return true;
    say(err, QStringLiteral("cannot write the report to %1: %2").arg(fileName, error));
    return false;
}

// The gate's verdict on stderr, one line per failed rule, and its file when asked for.
bool runGate(const GateOptions &gate, ProjectContext &project, const RefreshOutcome &refresh,
             QTextStream &err)
{
    GateOutcome outcome;
    QString error;
    if (!CheckGate(project.session.store(), refresh.audit, gate.rules, gate.baselineFile, &outcome,
                   &error)) {
        say(err, QStringLiteral("the gate could not be checked: ") + error);
        return false;
    }
    // gateFailed is set before the messages and the file are written, so it holds even when
    // writing the gate's file fails.
    project.gateFailed = !outcome.passed();
    const bool baseline = !gate.baselineFile.isEmpty();
    for (const GateRuleOutcome &rule : outcome.rules) {
        // An example line is "gate failed: NAME: 3 new, 0 allowed" with a baseline, and the same
        // with "found" instead of "new" without one.
        if (!rule.passed())
            say(err, QStringLiteral("gate failed: %1: %2 %3, %4 allowed")
                         .arg(rule.rule.name)
                         .arg(rule.counted.size())
                         .arg(baseline ? QStringLiteral("new") : QStringLiteral("found"))
                         .arg(rule.rule.allowed));
    }
    // With no format set, the verdict goes only to stderr and the gate still counts as run.
    if (!gate.format)
        return true;
    if (WriteExportFile(gate.outputFile, GateReportBytes(*gate.format, outcome, refresh.issues),
                        &error))
        return true;
    say(err,
        QStringLiteral("cannot write the gate's result to %1: %2").arg(gate.outputFile, error));
    return false;
}

} // namespace

bool WriteProjectOutputs(const OutputOptions &options, ProjectContext &project, QTextStream &out,
                         QTextStream &err, SummaryValues *summary)
{
    const RefreshOutcome &outcome = project.session.refresh();
    // Store errors from the refresh mark the run as failed, but the outputs still follow.
    bool ok = outcome.results.errors.isEmpty();
    for (const QString &message : outcome.results.errors)
        say(err, message);
    // The summary comes from this single refresh, taken before any status check runs.
    if (summary)
        *summary = outcome.results.summary;

    // Each step is called before its result is combined with ok, so an earlier failure never
    // short-circuits a later step.
    if (options.checkStatus)
        ok = checkStatusCodes(project, err) && ok;
    // The audit lines are built even without --audit, because the report prints them too.
    const QStringList auditLines =
        project.session.auditLines(project.crawlCompleted, TranslateText(NoIssuesText()));
    if (!options.auditFile.isEmpty())
        ok = writeAudit(options.auditFile, auditLines, out, err) && ok;
    if (options.issues) {
        // The issues table uses the rows of the single refresh above.
        out << IssuesTable(outcome.issues);
        out.flush();
    }
    if (!options.exports.empty())
        ok = writeExports(options.exports, options.wide, project, err) && ok;
    if (!options.reportFile.isEmpty())
        ok = writeReport(options.reportFile, project, auditLines, err) && ok;
    if (options.gate.any())
        ok = runGate(options.gate, project, outcome, err) && ok;
    return ok;
}

} // namespace pw::cli
