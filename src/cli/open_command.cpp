#include "open_command.h"

#include "cli.h"
#include "cli_settings.h"
#include "crawl_progress.h"
#include "open_args.h"
#include "project_outputs.h"
#include "results/loaded_project.h"
#include "settings/settings.h"
#include "settings/settings_folder.h"
#include "store/project_store.h"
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
    OpenArgs args;
    QString error;
    if (!ParseOpenArgs(words, &args, &error)) {
        err << "pagewarden-cli open: " << error << '\n' << OpenUsage();
        err.flush();
        return ExitUsage;
    }
    if (args.help) {
        out << OpenHelp();
        out.flush();
        return ExitOk;
    }

    const QString settingsFolder = ChooseSettingsFolder();
    const std::unique_ptr<Settings> settings =
        ReadCliSettings(args.settingsFile, args.overrides, settingsFolder);

    ProjectStore store;
    if (!store.loadProject(args.project, DrawWorkingFileName(settingsFolder), &error))
        return fail(err, error);

    InternalUrlList urls;
    CategoryList categories;
    FoundLinkList links;
    CrawlState state;
    bool ok = RebuildRecordsFromProject(store, urls, categories, &error);
    if (!ok)
        fail(err, StatementErrorMessage(error));

    ProjectContext project{store, urls, categories, links, state, *settings, {}, {}, false};
    FillCrawlOptions(*settings, &project.probeOptions);
    project.startUrl = urls.at(0).FPage;
    SummaryValues summary;
    ok = WriteProjectOutputs(args.outputs, project, out, err, &summary) && ok;
    if (args.outputs.auditFile != QLatin1String("-"))
        writeSummary(summary, out);
    store.close();
    return ok ? ExitOk : ExitFailed;
}

} // namespace pw::cli
