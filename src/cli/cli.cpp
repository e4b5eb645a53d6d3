/*
 * Dispatches a command line on its first word, passing the remaining words to the matching
 * command's runner and returning that runner's exit status. Help and version requests are answered
 * on out.
 */
#include "cli.h"

#include "analyze_command.h"
#include "command_line.h"
#include "compare_command.h"
#include "crawl_command.h"
#include "open_command.h"
#include "version.h"
#include "why_command.h"

namespace pw::cli
{

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // No words at all is a usage error: the program usage goes to err and the status is 2.
    if (args.isEmpty()) {
        err << ProgramUsage();
        err.flush();
        return ExitUsage;
    }
    const QString &command = args.first();
    // Help is recognised only as the first word; "crawl --help" goes to the crawl command, which
    // prints its own help.
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        out << ProgramHelp();
        out.flush();
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        out << productName() << ' ' << productVersion() << '\n';
        out.flush();
        return ExitOk;
    }
    // args.mid(1) drops the command name, so each runner sees only its own operands and options.
    if (command == QLatin1String("crawl"))
        return RunCrawlCommand(args.mid(1), out, err);
    if (command == QLatin1String("open"))
        return RunOpenCommand(args.mid(1), out, err);
    if (command == QLatin1String("analyze"))
        return RunAnalyzeCommand(args.mid(1), out, err);
    if (command == QLatin1String("compare"))
        return RunCompareCommand(args.mid(1), out, err);
    if (command == QLatin1String("why"))
        return RunWhyCommand(args.mid(1), out, err);
    err << "pagewarden-cli: unknown command \"" << command << "\"\n" << ProgramUsage();
    err.flush();
    return ExitUsage;
}

} // namespace pw::cli
