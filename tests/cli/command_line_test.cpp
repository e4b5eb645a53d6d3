// The command line of "crawl" and "open": what each valid line asks for, what each usage error
// says, and the usage and help texts.
#include "../core/qstring_printer.h"
#include "cli.h"
#include "cli_run.h"
#include "command_line.h"
#include "settings/settings.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::cli;
using pw::test::CliResult;
using pw::test::RunCli;

namespace
{

// The parsed arguments as one line; other fields left as they were are left out.
QString Describe(const CommandArgs &args)
{
    // The operand is always printed first, then only non-default fields in a fixed order, so
    // expected strings follow this order whatever the order of the words.
    QStringList parts{"operand=" + args.operand};
    if (!args.settingsFile.isEmpty())
        parts << "settings=" + args.settingsFile;
    // Keys appear in the case the expected strings give: "pagelimit=5" is described as
    // "PageLimit=5", so the parser stores the canonical key.
    for (const auto &[key, value] : args.overrides)
        parts << "set " + key + "=" + value;
    if (!args.dbFile.isEmpty())
        parts << "db=" + args.dbFile;
    if (args.quiet)
        parts << "quiet";
    if (args.help)
        parts << "help";
    if (args.outputs.checkStatus)
        parts << "check-status";
    if (!args.outputs.auditFile.isEmpty())
        parts << "audit=" + args.outputs.auditFile;
    if (args.outputs.issues)
        parts << "issues";
    for (const ExportTarget &target : args.outputs.exports)
        parts << "export " + target.kindText + " [" + target.request.link + "] to " +
                     target.fileName;
    if (!args.outputs.reportFile.isEmpty())
        parts << "report=" + args.outputs.reportFile;
    return parts.join(" | ");
}

} // namespace

TEST(CommandLine, ValidLinesOfBothCommands)
{
    // Each case holds a command, the words that follow it and the expected Describe line.
    struct Case {
        Command command;
        QStringList words;
        const char *expected;
    };
    // In "--set=Agent=x=y" the first '=' after the key ends it, so the value keeps its own '=' as
    // "x=y".
    const Case cases[] = {
        {Command::Crawl, {"http://a/"}, "operand=http://a/"},
        // Options on either side of START, values inline or in the next word, keys in any case.
        {Command::Crawl,
         {"--settings", "s.ini", "http://a/", "--set", "pagelimit=5", "--set=Agent=x=y",
          "--db=p.db", "-q"},
         "operand=http://a/ | settings=s.ini | set PageLimit=5 | set Agent=x=y | db=p.db | quiet"},
        // A repeated single option: the last one counts.
        {Command::Crawl, {"a", "--db", "one.db", "--db", "two.db"}, "operand=a | db=two.db"},
        // The word after an option is its value, even when it looks like an option.
        {Command::Crawl, {"a", "--db", "--quiet"}, "operand=a | db=--quiet"},
        {Command::Crawl,
         {"a", "--check-status", "--audit", "-", "--issues", "--export", "links=l.csv",
          "--export=backlinks:http://a/?q=1=b.csv", "--report", "r.pdf"},
         "operand=a | check-status | audit=- | issues | export links [] to l.csv | "
         "export backlinks:http://a/?q=1 [http://a/?q=1] to b.csv | report=r.pdf"},
        // After "--" every word is an operand; "-" alone always is one.
        {Command::Crawl, {"--", "-dash"}, "operand=-dash"},
        {Command::Crawl, {"--", "--"}, "operand=--"},
        {Command::Crawl, {"-"}, "operand=-"},
        // An empty START is given; the crawl answers it as the window does.
        {Command::Crawl, {""}, "operand="},
        {Command::Crawl, {"--help"}, "operand= | help"},
        {Command::Crawl, {"-h", "--set", "PageLimit=1"}, "operand= | set PageLimit=1 | help"},
        {Command::Open, {"p.db"}, "operand=p.db"},
        {Command::Open,
         {"--settings=s.ini", "--set", "reportheader=Q", "p.db", "--set",
          "ReportFooter=", "--audit=-", "--issues", "--export", "titles=t.csv", "--export",
          "h1=h.txt", "--report", "r.pdf"},
         "operand=p.db | settings=s.ini | set ReportHeader=Q | set ReportFooter= | audit=- | "
         "issues | export titles [] to t.csv | export h1 [] to h.txt | report=r.pdf"},
        {Command::Open, {"-h"}, "operand= | help"},
    };
    // The trace names the words of the failing case; ASSERT_TRUE ends the whole test at the first
    // line that does not parse.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        // A fresh CommandArgs for each case keeps fields from one case out of the next.
        CommandArgs args;
        QString error;
        ASSERT_TRUE(ParseCommandLine(c.command, c.words, &args, &error)) << error.toStdString();
        EXPECT_EQ(Describe(args), QString::fromUtf8(c.expected));
    }
}

TEST(CommandLine, UsageErrorsExitWith2AndSayWhyAboveTheUsage)
{
    struct Case {
        QStringList args;
        const char *message;
    };
    // Each case lists the full arguments with the command first, and the message that must open
    // stderr.
    const Case cases[] = {
        {{"crawl"}, "START is missing"},
        {{"crawl", "a", "b"}, "more than one START given: \"b\""},
        {{"crawl", "a", "--bogus"}, "unknown option \"--bogus\""},
        {{"crawl", "a", "-x=1"}, "unknown option \"-x=1\""},
        // --help does not hide a mistake on the same line.
        {{"crawl", "--help", "--bogus"}, "unknown option \"--bogus\""},
        {{"crawl", "a", "--db"}, "--db needs a value"},
        {{"crawl", "a", "--db="}, "--db needs a file name"},
        {{"crawl", "a", "-q=yes"}, "--quiet takes no value"},
        {{"crawl", "a", "--check-status=1"}, "--check-status takes no value"},
        {{"crawl", "a", "--help=1"}, "--help takes no value"},
        {{"crawl", "a", "--set", "PageLimit"}, "--set needs KEY=VALUE, got \"PageLimit\""},
        {{"crawl", "a", "--set", "=5"}, "--set needs KEY=VALUE, got \"=5\""},
        {{"crawl", "a", "--set", "NoSuchKey=1"}, "unknown settings key \"NoSuchKey\""},
        {{"crawl", "a", "--export", "links="}, "--export needs KIND=FILE, got \"links=\""},
        {{"open"}, "PROJECT is missing"},
        {{"open", ""}, "PROJECT is missing"},
        {{"open", "a.db", "b.db"}, "more than one PROJECT given: \"b.db\""},
        // The options of crawl alone.
        {{"open", "a.db", "--db", "x.db"}, "unknown option \"--db\""},
        {{"open", "a.db", "-q"}, "unknown option \"-q\""},
        {{"open", "a.db", "--check-status"}, "unknown option \"--check-status\""},
        {{"open", "a.db", "--set"}, "--set needs a value"},
        // A key of the settings file that one run may not override.
        {{"open", "a.db", "--set", "StartURL=http://x/"}, "unknown settings key \"StartURL\""},
        {{"open", "a.db", "--export", "pages=x.csv"}, "unknown export kind \"pages\""},
        {{"open", "a.db", "--settings="}, "--settings needs a file name"},
        {{"analyze"}, "URL is missing"},
        {{"analyze", ""}, "URL is missing"},
        {{"analyze", "  "}, "URL is missing"},
        {{"analyze", "http://a/", "http://b/"}, "more than one URL given: \"http://b/\""},
        {{"analyze", "http://a/", "--export-words"}, "--export-words needs a value"},
        {{"analyze", "http://a/", "--export-images="}, "--export-images needs a file name"},
        // The outputs of a project are not the analyzer's, nor the analyzer's files a crawl's.
        {{"analyze", "http://a/", "--export", "links=x.csv"}, "unknown option \"--export\""},
        {{"analyze", "http://a/", "--db", "x.db"}, "unknown option \"--db\""},
        {{"crawl", "http://a/", "--export-meta", "m.csv"}, "unknown option \"--export-meta\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // A usage error must exit with 2 and write nothing to stdout.
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        const QString command = c.args.first();
        // stderr opens with "pagewarden-cli <command>: <message>", and somewhere after it comes
        // that command's own usage line.
        EXPECT_TRUE(r.err.startsWith("pagewarden-cli " + command + ": " + c.message))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("usage: pagewarden-cli " + command + " "))
            << r.err.toStdString();
    }
}

TEST(CommandLine, ProgramUsageListsEveryCommandWrapped)
{
    // "usage: " is seven characters, so the later commands start under the first one; continuation
    // lines are indented nine spaces.
    const QString usage =
        "usage: pagewarden-cli crawl START [--settings FILE] [--set KEY=VALUE]... [--db FILE] "
        "[--quiet]\n"
        "         [--check-status] [--audit FILE] [--issues] [--export KIND=FILE]... "
        "[--wide]\n"
        "         [--report FILE] [--fail-on RULE[=N]]... [--baseline OLD.db] "
        "[--format json|junit]\n"
        "         [--output FILE]\n"
        "       pagewarden-cli open PROJECT.db [--settings FILE] [--set KEY=VALUE]... "
        "[--audit FILE]\n"
        "         [--issues] [--export KIND=FILE]... [--wide] [--report FILE] "
        "[--fail-on RULE[=N]]...\n"
        "         [--baseline OLD.db] [--format json|junit] [--output FILE]\n"
        "       pagewarden-cli analyze URL [--settings FILE] [--set KEY=VALUE]... "
        "[--export-words FILE]\n"
        "         [--export-images FILE] [--export-meta FILE]\n"
        "       pagewarden-cli compare OLD.db NEW.db [--csv FILE]\n"
        "       pagewarden-cli why PROJECT.db URL\n"
        "       pagewarden-cli --help | --version\n";
    // With no arguments the usage goes to stderr with status 2 and nothing else; "--help" prints
    // the same text to stdout with status 0, followed by the command list.
    const CliResult none = RunCli({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, usage);
    const CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    // Command names are padded to nine columns: "crawl" takes four spaces, "open" five, "analyze"
    // and "compare" two, and "why" six.
    EXPECT_TRUE(help.out.startsWith(usage + "\nCommands:\n  crawl    ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("\n  open     ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("\n  analyze  ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("\n  compare  ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("\n  why      ")) << help.out.toStdString();
}

TEST(CommandLine, HelpOfEachCommandDescribesItsOwnOptionsAndEveryKey)
{
    struct Case {
        const char *command;
        QStringList has;
        QStringList hasNot;
    };
    // "--export KIND=FILE" is followed by a newline instead of two spaces, so its description
    // starts on the next line; each hasNot list names options of another command.
    const Case cases[] = {
        {"crawl",
         {"\n  START  ", "\n  --settings FILE  ", "\n  --set KEY=VALUE  ", "\n  --db FILE  ",
          "\n  -q, --quiet  ", "\n  --check-status  ", "\n  --audit FILE  ", "\n  --issues  ",
          "\n  --export KIND=FILE\n", "\n  --report FILE  ", "\n  -h, --help  ", "SIGTERM",
          "Exit status: "},
         {"PROJECT"}},
        {"open",
         {"\n  PROJECT.db  ", "\n  --settings FILE  ", "\n  --set KEY=VALUE  ",
          "\n  --audit FILE  ", "\n  --issues  ", "\n  --export KIND=FILE\n", "\n  --report FILE  ",
          "\n  -h, --help  ", "Exit status: "},
         {"  --db FILE", "--quiet", "--check-status", "START"}},
        {"analyze",
         {"\n  URL  ", "\n  --settings FILE  ", "\n  --set KEY=VALUE  ",
          "\n  --export-words FILE\n", "\n  --export-images FILE\n", "\n  --export-meta FILE\n",
          "\n  -h, --help  ", "Exit status: "},
         {"--db FILE", "--audit", "--export KIND", "--report", "--quiet"}},
    };
    for (const Case &c : cases) {
        // Both spellings of help must give the same result for every command.
        for (const char *flag : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(c.command) + " " + flag);
            const CliResult r = RunCli({c.command, flag});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            const QString &help = r.out;
            EXPECT_TRUE(help.startsWith(QStringLiteral("usage: pagewarden-cli ") + c.command));
            for (const QString &text : c.has)
                EXPECT_TRUE(help.contains(text)) << text.toStdString();
            for (const QString &text : c.hasNot)
                EXPECT_FALSE(help.contains(text)) << text.toStdString();
            // Every key --set accepts is listed under it, each with what it does.
            for (const QString &key : Settings::overridableKeys()) {
                // Each key overridable with --set must start a line after 21 spaces, then at least
                // one space and a non-space description.
                const QRegularExpression line("\n {21}" + key + " +\\S");
                EXPECT_TRUE(help.contains(line)) << key.toStdString();
            }
            // No line of any command's help may exceed 96 characters.
            for (const QString &line : help.split('\n'))
                EXPECT_LE(line.size(), 96) << line.toStdString();
        }
    }
}
