/*
 * Runs the crawl command end to end. It parses the arguments, loads the crawl setup and opens a
 * session on a working database: the --db file, or a name drawn in the settings folder. It then
 * probes the start URL and starts the crawl, while the main thread redraws progress until the
 * crawl ends. Afterwards it prints a summary and writes any requested outputs with settings read
 * anew. It closes the session and maps the outcome to an exit status: crawl failure first, then
 * start page failure, then output failure, then the gate.
 */
#include "crawl_command.h"

#include "cli.h"
#include "cli_settings.h"
#include "command_line.h"
#include "crawl_progress.h"
#include "crawl_settings.h"
#include "project_outputs.h"
#include "session/crawl_session.h"
#include "stop_signals.h"
#include "store/project_file.h"
#include "store/store_files.h"
#include "text/text_search.h"
#include "translation/translation.h"

#include <QFile>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pw::cli
{

namespace
{

// The width of the terminal that stream writes to, or 0 when it writes elsewhere.
int TerminalColumns(QTextStream &stream)
{
    // Only a QFile-backed stream whose open descriptor is a terminal has a width; any other stream
    // gives 0, which makes progress print plain lines.
    const auto *file = qobject_cast<QFile *>(stream.device());
    if (!file || file->handle() < 0 || !isatty(file->handle()))
        return 0;
    winsize size{};
    // A failed ioctl or a reported width of 10 or less falls back to 80 columns.
    if (ioctl(file->handle(), TIOCGWINSZ, &size) == 0 && size.ws_col > 10)
        return size.ws_col;
    return 80;
}

int Fail(QTextStream &err, const QString &message)
{
    err << ConsoleText(message) << '\n';
    err.flush();
    return ExitFailed;
}

} // namespace

int RunCrawlCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    CommandArgs args;
    QString error;
    if (!ParseCommandLine(Command::Crawl, words, &args, &error)) {
        err << "pagewarden-cli crawl: " << error << '\n' << CommandUsage(Command::Crawl);
        err.flush();
        return ExitUsage;
    }
    if (args.help) {
        out << CommandHelp(Command::Crawl);
        out.flush();
        return ExitOk;
    }

    CrawlSetup setup;
    if (!LoadCrawlSetup(args, &setup, &error))
        return Fail(err, error);
    CrawlOptions &options = setup.options;
    // The operand is checked after the setup loads, so setup errors are reported first; a START
    // that TrimLow leaves empty is refused.
    if (TrimLow(args.operand).isEmpty())
        return Fail(err, QStringLiteral("Please enter the URL!"));

    CrawlSession session;
    // Only a --db file is kept; without it the working file is a drawn name and the configured
    // DatabaseLocation chooses between file and memory.
    const bool keepFile = !args.dbFile.isEmpty();
    const QString workingFile = keepFile ? args.dbFile : DrawWorkingFileName(setup.settingsFolder);
    // The target is checked before the session opens it, so a file the command may not replace is
    // refused before anything is written.
    if (keepFile && !MayWriteProjectTo(workingFile, &error))
        return Fail(err, error);
    if (!session.openForCrawl(keepFile ? DatabaseLocation::File : setup.databaseLocation,
                              DefaultTemplatePath(), workingFile, keepFile, &error))
        return Fail(err, DatabaseOpenErrorMessage(error));

    // From here on a signal stops the crawl instead of ending the program; a stop during the
    // probe ends the crawl at its first check.
    StopOnSignals stopOnSignals(session.records().state.StopRequested);
    // The probed URL replaces options.startUrl and is later handed to the outputs as the project's
    // start URL.
    options.startUrl = session.ProbeStartUrl(CrawlSession::CleanStartUrl(args.operand), options);

    CrawlProgress progress(err, args.quiet, TerminalColumns(err));
    session.startCrawl(options, progress);
    // waitForCrawl returns false each time the interval passes without the crawl ending, so Draw
    // runs every DrawIntervalMs: 200 ms on a terminal, 5000 ms otherwise.
    while (!session.waitForCrawl(progress.DrawIntervalMs()))
        progress.Draw();
    progress.Finish();

    // With the audit on stdout, stdout holds nothing else.
    QTextStream &summary = args.outputs.auditFile == QLatin1String("-") ? err : out;
    // Whether the crawl ran to its end or was stopped (Ctrl-C), since a stopped crawl's
    // results are not the whole site.
    const bool stopped = session.records().state.StopRequested.load();
    summary << QStringLiteral("pages: %1 of %2 admitted, links: %3, elapsed: %4 s, %5")
                   .arg(session.storedPageCount())
                   .arg(session.records().internalUrls.size())
                   .arg(session.linkRowCount())
                   .arg(progress.ElapsedSeconds(), 0, 'f', 1)
                   .arg(stopped ? QStringLiteral("stopped") : QStringLiteral("completed"))
            << '\n';
    summary.flush();
    bool outputsWritten = true;
    bool gateFailed = false;
    // The outputs get a Settings object read anew from the same settings file, overrides and
    // settings folder.
    if (args.outputs.any()) {
        const std::unique_ptr<Settings> settings =
            ReadCliSettings(args.settingsFile, args.overrides, setup.settingsFolder);
        ProjectContext project{session, *settings, options, options.startUrl, true, false};
        outputsWritten = WriteProjectOutputs(args.outputs, project, out, err);
        gateFailed = project.gateFailed;
    }
    // Taken while the session is still open, before close().
    const QString startError = session.startPageError();
    session.close();
    // A crawl failure outranks a start page failure, which outranks a failed output; the gate
    // result decides the status only when everything else succeeded.
    if (progress.Failed())
        return Fail(err, progress.FailureMessage());
    if (!startError.isEmpty()) {
        // The translated text carries a %s placeholder, replaced by hand with the error text.
        err << ConsoleText(TranslateText(QStringLiteral("The start page could not be fetched: %s"))
                               .replace(QStringLiteral("%s"), startError))
            << '\n';
        err.flush();
        return ExitStartPageFailed;
    }
    if (!outputsWritten)
        return ExitFailed;
    return gateFailed ? ExitGateFailed : ExitOk;
}

} // namespace pw::cli
