#include "cli.h"

#include "crawl_command.h"
#include "open_command.h"
#include "version.h"

namespace pw::cli
{

namespace
{

const char *const kUsage =
    "usage: pagewarden-cli crawl START [--settings FILE] [--set KEY=VALUE]... "
    "[--db FILE] [--quiet]\n"
    "         [--check-status] [--audit FILE] [--export KIND=FILE]... [--report FILE]\n"
    "       pagewarden-cli open PROJECT.db [--settings FILE] [--set KEY=VALUE]...\n"
    "         [--audit FILE] [--export KIND=FILE]... [--report FILE]\n"
    "       pagewarden-cli --help | --version\n";

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        err << kUsage;
        err.flush();
        return ExitUsage;
    }
    const QString &command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        out << kUsage << "\nCommands:\n"
            << "  crawl    crawl a website into a project database "
               "(pagewarden-cli crawl --help)\n"
            << "  open     audit and export a saved project without crawling "
               "(pagewarden-cli open --help)\n";
        out.flush();
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        out << productName() << ' ' << productVersion() << '\n';
        out.flush();
        return ExitOk;
    }
    if (command == QLatin1String("crawl"))
        return RunCrawlCommand(args.mid(1), out, err);
    if (command == QLatin1String("open"))
        return RunOpenCommand(args.mid(1), out, err);
    err << "pagewarden-cli: unknown command \"" << command << "\"\n" << kUsage;
    err.flush();
    return ExitUsage;
}

} // namespace pw::cli
