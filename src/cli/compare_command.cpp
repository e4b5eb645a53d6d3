/*
 * Runs the compare command. It parses the words after "compare" and compares the two project
 * databases named as operands. It prints a count per comparison kind, then one tab-separated line
 * per row, on stdout, and writes the rows as CSV when a file is given. A usage error writes the
 * reason and the usage text to stderr and gives ExitUsage. A failed comparison or CSV write gives
 * ExitFailed; after a failed CSV write, stdout already holds the listing.
 */
#include "compare_command.h"

#include "cli.h"
#include "command_line.h"
#include "compare/project_compare.h"
#include "crawl_progress.h"
#include "export/export_file.h"

#include <QLocale>
#include <algorithm>

namespace pw::cli
{

namespace
{

int fail(QTextStream &err, const QString &message)
{
    err << "pagewarden-cli compare: " << ConsoleText(message) << '\n';
    err.flush();
    return ExitFailed;
}

// One line of the console listing: line breaks and tabs inside a value would break its columns.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

void writeListing(const CompareResult &result, QTextStream &out)
{
    // The widest kind name sets the column: each name is padded to that width plus two spaces, so
    // the counts line up; for example names of 5 and 9 characters both pad to 11.
    qsizetype width = 0;
    for (int k = 0; k < kCompareKindCount; ++k)
        width = std::max(width, CompareKindName(CompareKind(k)).size());
    for (int k = 0; k < kCompareKindCount; ++k)
        out << CompareKindName(CompareKind(k)).leftJustified(width + 2) << result.counts[size_t(k)]
            << '\n';
    out << '\n';
    // Each row's five fields are joined by tabs after oneLine turned tabs and line breaks inside
    // them into spaces, so a row stays on one line with five columns.
    for (const CompareRow &row : result.rows)
        out << ConsoleText(QStringList{CompareKindName(row.kind), oneLine(row.url),
                                       oneLine(row.oldValue), oneLine(row.newValue),
                                       oneLine(row.detail)}
                               .join(u'\t'))
            << '\n';
    out.flush();
}

} // namespace

int RunCompareCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    CommandArgs args;
    QString error;
    if (!ParseCommandLine(Command::Compare, words, &args, &error)) {
        err << "pagewarden-cli compare: " << error << '\n' << CommandUsage(Command::Compare);
        err.flush();
        return ExitUsage;
    }
    if (args.help) {
        out << CommandHelp(Command::Compare);
        out.flush();
        return ExitOk;
    }
    CompareResult result;
    if (!CompareProjects(args.operand, args.secondOperand, &result, &error))
        return fail(err, error);
    writeListing(result, out);
    // The CSV is written only when --csv named a file, with the list separator ListSeparatorFor
    // picks for the default QLocale.
    if (!args.csvFile.isEmpty() &&
        !WriteExportFile(args.csvFile, CompareCsvBytes(result.rows, ListSeparatorFor(QLocale())),
                         &error))
        return fail(err, QStringLiteral("cannot write %1: %2").arg(args.csvFile, error));
    return ExitOk;
}

} // namespace pw::cli
