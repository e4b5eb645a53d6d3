#include "project_outputs.h"

#include "audit/audit_rules.h"
#include "crawl_progress.h"
#include "export/export_file.h"
#include "export/store_export_lookup.h"
#include "pdf_report.h"
#include "report_settings.h"
#include "results/result_refresh.h"
#include "settings/settings.h"
#include "status_check_progress.h"
#include "statuscheck/response_code_checker.h"
#include "statuscheck/status_probe.h"
#include "translation/translation.h"

#include <QGuiApplication>
#include <QLocale>

namespace pw::cli
{

namespace
{

void say(QTextStream &err, const QString &message)
{
    err << "pagewarden-cli: " << ConsoleText(message) << '\n';
    err.flush();
}

bool checkStatusCodes(ProjectContext &project, RefreshOutcome &outcome, QTextStream &err)
{
    StatusCheckProgress progress(project.links, err);
    TResponseCodeChecker checker(project.links, project.state,
                                 ChosenStackProbe(project.probeOptions), progress);
    checker.start();
    checker.wait();
    // The exports read the statuses from the snapshot.
    outcome.results.foundLinks = project.links.snapshot();
    if (progress.failure().isEmpty())
        return true;
    say(err, QStringLiteral("status check ended by an error: ") + progress.failure());
    return false;
}

// The audit pane's lines: the messages, or after a completed crawl without findings the text
// completion puts there.
QStringList auditPaneLines(const RefreshOutcome &outcome, bool crawlCompleted)
{
    QStringList lines = AuditLineTexts(outcome.audit);
    if (lines.isEmpty() && crawlCompleted)
        lines << TranslateText(NoIssuesText());
    return lines;
}

bool writeAudit(const QString &target, const QStringList &lines, QTextStream &out, QTextStream &err)
{
    QString text;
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

bool writeExports(const std::vector<ExportTarget> &targets, ProjectContext &project,
                  const ResultSnapshot &results, QTextStream &err)
{
    bool ok = true;
    StoreExportLookup lookup(project.store);
    const QChar separator = ListSeparatorFor(QLocale());
    for (const ExportTarget &target : targets) {
        const ExportOutcome outcome =
            BuildExport(target.request, target.fileName, results, lookup, separator);
        for (const QString &message : outcome.errors)
            say(err, message);
        ok = ok && outcome.errors.isEmpty();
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
                 const RefreshOutcome &outcome, const QStringList &auditLines, QTextStream &err)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        say(err, QStringLiteral("the PDF report needs the program's GUI application object"));
        return false;
    }
    ReportData data = ReportDataFrom(project.startUrl, outcome.results, auditLines);
    for (SummaryRow &row : data.summary)
        row.key = TranslateText(row.key);
    data.auditHeading = TranslateText(QStringLiteral("SEO Audit"));
    data.anchorsHeading = TranslateText(QStringLiteral("Anchors"));
    QString error;
    if (ExportPdfReport(fileName, data, ReadReportOptions(project.settings),
                        QStringLiteral("AuditAnchors"), &error))
        return true;
    say(err, QStringLiteral("cannot write the report to %1: %2").arg(fileName, error));
    return false;
}

} // namespace

bool WriteProjectOutputs(const OutputOptions &options, ProjectContext &project, QTextStream &out,
                         QTextStream &err, SummaryValues *summary)
{
    RefreshOutcome outcome =
        RefreshResults(project.store, {project.urls, project.links, project.categories});
    bool ok = outcome.results.errors.isEmpty();
    for (const QString &message : outcome.results.errors)
        say(err, message);
    if (summary)
        *summary = outcome.results.summary;

    if (options.checkStatus)
        ok = checkStatusCodes(project, outcome, err) && ok;
    const QStringList auditLines = auditPaneLines(outcome, project.crawlCompleted);
    if (!options.auditFile.isEmpty())
        ok = writeAudit(options.auditFile, auditLines, out, err) && ok;
    if (!options.exports.empty())
        ok = writeExports(options.exports, project, outcome.results, err) && ok;
    if (!options.reportFile.isEmpty())
        ok = writeReport(options.reportFile, project, outcome, auditLines, err) && ok;
    return ok;
}

} // namespace pw::cli
