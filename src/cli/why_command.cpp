/*
 * Explains what a crawl did with one URL of a saved project: whether it was crawled and with what
 * status, why links to it were not followed, and which pages link to it. The project is loaded
 * into a temporary copy and queried once through ExplainUrl. The store is closed before anything
 * is printed, and the copy's folder goes away when the function returns.
 */
#include "why_command.h"

#include "cli.h"
#include "command_line.h"
#include "results/not_crawled.h"
#include "store/project_store.h"

#include <QTemporaryDir>

namespace pw::cli
{

int RunWhyCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    CommandArgs args;
    QString error;
    if (!ParseCommandLine(Command::Why, words, &args, &error)) {
        err << "pagewarden-cli why: " << error << '\n' << CommandUsage(Command::Why);
        err.flush();
        return ExitUsage;
    }
    if (args.help) {
        out << CommandHelp(Command::Why);
        out.flush();
        return ExitOk;
    }
    const QString &projectFile = args.operand;
    const QString &url = args.secondOperand;
    QTemporaryDir work;
    ProjectStore store;
    // The project is read from a copy, as every command reads one: the file is left as it is.
    if (!work.isValid() ||
        !store.loadProject(projectFile, work.filePath(QStringLiteral("why.db")), &error)) {
        // When the temporary folder is invalid, error is still empty, so the folder's own message
        // is shown instead.
        err << "pagewarden-cli why: " << (error.isEmpty() ? work.errorString() : error) << '\n';
        err.flush();
        return ExitFailed;
    }
    UrlExplanation explanation;
    if (!ExplainUrl(store, url, &explanation, &error)) {
        err << "pagewarden-cli why: " << error << '\n';
        err.flush();
        return ExitFailed;
    }
    store.close();
    // A URL with no reason, no linking page and no crawl record is treated as unknown to this
    // project, and the command fails.
    if (explanation.reasons.empty() && explanation.linkedFrom.isEmpty() && !explanation.crawled) {
        err << "pagewarden-cli why: " << url << " was not found by this crawl\n";
        err.flush();
        return ExitFailed;
    }
    out << url << '\n';
    if (explanation.crawled)
        out << "  crawled, status " << explanation.status << '\n';
    for (const NotCrawledRow &reason : explanation.reasons)
        out << "  not crawled: " << reason.reason << " (" << reason.rule << "), " << reason.count
            << (reason.count == 1 ? " link" : " links") << ", first on " << reason.source << '\n';
    // This is reached only for a URL that some page links to but that has neither a crawl record
    // nor a recorded reason.
    if (explanation.reasons.empty() && !explanation.crawled)
        out << "  not crawled: no reason recorded (the project was saved before reasons were)\n";
    // The list heading is printed even when the list is empty, as "linked from 0 pages:" for a
    // crawled URL that no page links to.
    out << "linked from " << explanation.linkedFrom.size()
        << (explanation.linkedFrom.size() == 1 ? " page" : " pages") << ":\n";
    for (const QString &page : std::as_const(explanation.linkedFrom))
        out << "  " << page << '\n';
    out.flush();
    return ExitOk;
}

} // namespace pw::cli
