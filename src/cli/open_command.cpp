/*
 * Runs the open command: parses its words, reads the settings, loads the saved project into a
 * working file through a crawl session, then writes the requested outputs and the summary. A usage
 * error gives ExitUsage, and a failed load or any failed output gives ExitFailed. ExitGateFailed
 * is returned only when everything else succeeded.
 */
#include "open_command.h"

#include "cli.h"
#include "cli_settings.h"
#include "command_line.h"
#include "crawl_progress.h"
#include "project_outputs.h"
#include "session/crawl_session.h"
#include "settings/settings.h"
#include "settings/settings_folder.h"
#include "store/store_files.h"
#include "translation/translation.h"

namespace pw::cli
{

namespace
{

int fail(QTextStream &err, const QString &message)
{
    err << ConsoleText(message) << '\n';
    err.flush();
    return ExitFailed;
}

// The summary list of the audit tab, as the report writes it.
void writeSummary(const SummaryValues &values, QTextStream &out)
{
    for (const SummaryRow &row : SummaryRows(values))
        out << TranslateText(row.key) << ": " << row.value << '\n';
    out.flush();
}

} // namespace

int RunOpenCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    CommandArgs args;
    QString error;
    if (!ParseCommandLine(Command::Open, words, &args, &error)) {
        err << "pagewarden-cli open: " << error << '\n' << CommandUsage(Command::Open);
        err.flush();
        return ExitUsage;
    }
    if (args.help) {
        out << CommandHelp(Command::Open);
        out.flush();
        return ExitOk;
    }

    const QString settingsFolder = ChooseSettingsFolder();
    const std::unique_ptr<Settings> settings =
        ReadCliSettings(args.settingsFile, args.overrides, settingsFolder);

    CrawlSession session;
    QString readError;
    if (!session.loadProject(args.operand, DrawWorkingFileName(settingsFolder), &error, &readError))
        return fail(err, error);
    // An error while reading the project's rows is reported but does not stop the run. The outputs
    // are still written, and the exit status becomes ExitFailed.
    bool ok = readError.isEmpty();
    if (!ok)
        fail(err, StatementErrorMessage(readError));

    ProjectContext project{session, *settings, {}, {}, false, false};
    FillCrawlOptions(*settings, &project.probeOptions);
    project.startUrl = session.records().internalUrls.at(0).FPage;
    SummaryValues summary;
    ok = WriteProjectOutputs(args.outputs, project, out, err, &summary) && ok;
    // The summary is written after the outputs. It is left out only when the audit itself goes to
    // stdout, so the two never mix there.
    if (args.outputs.auditFile != QLatin1String("-"))
        writeSummary(summary, out);
    session.close();
    if (!ok)
        return ExitFailed;
    return project.gateFailed ? ExitGateFailed : ExitOk;
}

} // namespace pw::cli
