#include "why_command.h"

#include "cli.h"
#include "results/not_crawled.h"
#include "store/project_store.h"

#include <QTemporaryDir>

namespace pw::cli
{

namespace
{

const char *const kUsage = "usage: pagewarden-cli why PROJECT.db URL\n";

const char *const kHelp =
    R"(usage: pagewarden-cli why PROJECT.db URL

Says why the crawl saved in PROJECT.db did not crawl URL: each reason with its exact rule
(ignored extension, ignored URL mask line, another site or host, the URL limit, a scheme that is
not crawled, robots.txt, a redirect out of the site), how many links led there and the page of
the first, then every page that links there. A URL that was crawled shows its status.

Exit status: 0 when the project knows the URL, 1 when it does not or cannot be read, 2 for a
usage error.
)";

} // namespace

int RunWhyCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    if (words.size() == 1 && (words.first() == QLatin1String("--help") ||
                              words.first() == QLatin1String("-h"))) {
        out << kHelp;
        out.flush();
        return ExitOk;
    }
    if (words.size() != 2 || words.first().startsWith(u'-') || words.last().startsWith(u'-')) {
        err << "pagewarden-cli why: a project file and a URL are needed\n" << kUsage;
        err.flush();
        return ExitUsage;
    }
    const QString &projectFile = words.first();
    const QString &url = words.last();
    QTemporaryDir work;
    ProjectStore store;
    QString error;
    // The project is read from a copy, as every command reads one: the file is left as it is.
    if (!work.isValid() ||
        !store.loadProject(projectFile, work.filePath(QStringLiteral("why.db")), &error)) {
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
            << (reason.count == 1 ? " link" : " links") << ", first on " << reason.source
            << '\n';
    if (explanation.reasons.empty() && !explanation.crawled)
        out << "  not crawled: no reason recorded (the project was saved before reasons were)\n";
    out << "linked from " << explanation.linkedFrom.size()
        << (explanation.linkedFrom.size() == 1 ? " page" : " pages") << ":\n";
    for (const QString &page : std::as_const(explanation.linkedFrom))
        out << "  " << page << '\n';
    out.flush();
    return ExitOk;
}

} // namespace pw::cli
