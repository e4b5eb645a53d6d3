/*
 * Parses the words of one command into CommandArgs and builds the usage and help texts from two
 * static tables. kOptions holds each option's names, value name, repeatability, the commands that
 * take it and the field it fills; kCommands holds each command's operand and help prose.
 * ParseCommandLine walks the words once, separating operands from options. It looks each option up
 * only among those its command takes and passes the value to apply, which stores it or rejects it.
 * Usage and help lay out the same tables in columns within kWidth, so one kOptions row adds an
 * option to parsing, usage and help together.
 */
#include "command_line.h"

#include "settings/settings.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace pw::cli
{

namespace
{

// Help and usage lines stay within this many columns.
constexpr qsizetype kWidth = 96;
// Where an option's help text starts, and where a wrapped usage line goes on.
constexpr qsizetype kHelpColumn = 19;
// ProgramUsage puts seven blanks before every command after the first, so wrapped continuation
// lines sit two columns further in than the command lines.
const QString kUsageIndent(9, u' ');

// Each Command becomes one bit of an unsigned mask, so one OptionSpec can name several commands;
// every Command value must stay below the bit width of unsigned.
constexpr unsigned bit(Command command)
{
    return 1u << unsigned(command);
}
// Each mask is a set of commands for OptionSpec::commands; kBoth is crawl plus open.
constexpr unsigned kCrawl = bit(Command::Crawl);
constexpr unsigned kBoth = bit(Command::Crawl) | bit(Command::Open);
constexpr unsigned kAnalyze = bit(Command::Analyze);
constexpr unsigned kCompare = bit(Command::Compare);
constexpr unsigned kWhy = bit(Command::Why);
// kAll covers crawl, open and analyze only; compare and why take just the options whose masks name
// them: --csv and --help for compare, --help for why.
constexpr unsigned kAll = kBoth | kAnalyze;

// Where an option's value goes.
enum class Field {
    // Each value selects one case of apply, which names the CommandArgs member that the option's
    // value fills.
    SettingsFile,
    Overrides,
    DbFile,
    Quiet,
    CheckStatus,
    AuditFile,
    Issues,
    Exports,
    Wide,
    ReportFile,
    WordsFile,
    ImagesFile,
    MetaFile,
    FailOn,
    Baseline,
    GateFormat,
    GateOutput,
    CsvFile,
    Help,
};

// One row of kOptions; findOption, usageOf, optionLabel and CommandHelp all read the same row, so
// parsing and the texts cannot disagree.
struct OptionSpec {
    const char *name;      // "--db"
    const char *shortName; // "-q", or "" when there is none
    const char *valueName; // "FILE"; "" for a switch
    bool repeatable;       // every value is kept, in order; otherwise the last one counts
    unsigned commands;     // bits of the commands that take it
    Field field;
    // With kWidth 96 and kHelpColumn 19, each help line may hold up to 77 columns; column()
    // indents every further line to column 19.
    const char *help; // lines of at most kWidth - kHelpColumn columns
};

// Every option of both commands, in the order of the usage and the help.
const OptionSpec kOptions[] = {
    {"--settings", "", "FILE", false, kAll, Field::SettingsFile,
     "read the settings from FILE (section [Settings]) instead of settings.ini in\n"
     "the settings folder; a missing or empty FILE means every default."},
    {"--set", "", "KEY=VALUE", true, kAll, Field::Overrides,
     "override one key of section [Settings] for this run; repeatable. The keys,\n"
     "values and read rules are those of the settings file:"},
    {"--db", "", "FILE", false, kCrawl, Field::DbFile,
     "keep the project in FILE: a fresh copy of the template, replacing FILE,\n"
     "that the desktop program loads. An existing FILE is replaced only when it\n"
     "is empty or a project database; anything else ends the command with exit\n"
     "status 1 and is left as it was. Without --db the DatabaseLocation setting\n"
     "applies (a working file in the settings folder, or memory) and nothing is\n"
     "kept after exit."},
    {"--quiet", "-q", "", false, kCrawl, Field::Quiet, "no progress on stderr."},
    {"--check-status", "", "", false, kCrawl, Field::CheckStatus,
     "after the crawl, request every link target once and record its status\n"
     "code (for the \"links\" export), with progress on stderr."},
    {"--audit", "", "FILE", false, kBoth, Field::AuditFile,
     "write the audit messages, one per line (UTF-8, CR LF), as the audit pane's\n"
     "\"Copy All\" copies them; \"-\" writes them to stdout."},
    {"--issues", "", "", false, kBoth, Field::Issues,
     "print the audit's issues overview to stdout, after the audit: a header line,\n"
     "then one line per kind of message with its severity (error, warning or\n"
     "notice), how many messages it has and its name; errors first, then\n"
     "warnings, then notices, each the most frequent first."},
    {"--export", "", "KIND=FILE", true, kBoth, Field::Exports,
     "write one export, exactly as the desktop program writes a file of that\n"
     "name: the extension chooses the form (.csv, .txt; .xml or .html for the\n"
     "sitemap), and a name the export writes nothing for is skipped with a note\n"
     "on stderr. Repeatable. KIND is one of sitemap, internal-urls, links,\n"
     "backlinks:LINK (the pages that link to LINK), titles, descriptions,\n"
     "anchors, h1, h2, h3, h4, categories, titles-with-urls,\n"
     "descriptions-with-urls, indexability (every page's signals),\n"
     "redirects (every redirect chain), images-missing-alt."},
    {"--wide", "", "", false, kBoth, Field::Wide,
     "internal-urls exports get the Indexability columns too: indexability,\n"
     "reason, canonical, response ms, size, inlinks, redirect hops (a dash for\n"
     "a project saved before they were recorded)."},
    {"--report", "", "FILE", false, kBoth, Field::ReportFile,
     "write the PDF report with the audit and anchors sections; header, footer\n"
     "and font come from the settings keys ReportHeader, ReportFooter and\n"
     "ReportFont* (--set ReportHeader=... works)."},
    {"--fail-on", "", "RULE[=N]", true, kBoth, Field::FailOn,
     "the build gate: fail (exit status 4) when the project has more than N\n"
     "findings of RULE (default N 0). Repeatable. RULE is one of status-4xx,\n"
     "status-5xx, no-answer (status -1: the first HTTP stack's request without\n"
     "answer), missing-title (a 2xx page with an empty title), duplicate-title\n"
     "(each page whose title another page has too), or an audit message kind\n"
     "as --issues names it, in small letters with \"-\" between the words (e.g.\n"
     "bad-status-code, title-is-very-long, duplicate-content), one finding per\n"
     "message."},
    {"--baseline", "", "OLD.db", false, kBoth, Field::Baseline,
     "count only the findings that the project OLD.db (an earlier crawl of the\n"
     "site, opened only for reading) does not have: a page is the same finding\n"
     "while it breaks the same rule (for duplicate-title, with the same title),\n"
     "an audit message while its text is the same."},
    {"--format", "", "json|junit", false, kBoth, Field::GateFormat,
     "write the gate's result to the --output file: the issues overview, each\n"
     "rule with its counts and whether it passed, and the offending URLs. junit\n"
     "writes one test case per rule, failed rules with a <failure>."},
    {"--output", "", "FILE", false, kBoth, Field::GateOutput,
     "the file that --format writes (both or neither must be given)."},
    {"--csv", "", "FILE", false, kCompare, Field::CsvFile,
     "also write every row to FILE as CSV (kind, url, old, new, detail) with the\n"
     "locale's list separator, UTF-8, CR LF."},
    {"--export-words", "", "FILE", false, kAnalyze, Field::WordsFile,
     "write the page's word list to FILE: every distinct word once, sorted as\n"
     "the Words tab sorts them, one per line (UTF-8, CR LF)."},
    {"--export-images", "", "FILE", false, kAnalyze, Field::ImagesFile,
     "write the image list to FILE as the Images tab's \"Export to File...\"\n"
     "does: image, alt and title per line, CSV with the locale's list separator\n"
     "(UTF-8 without byte-order mark, CR LF)."},
    {"--export-meta", "", "FILE", false, kAnalyze, Field::MetaFile,
     "write the META tag list to FILE the same way: attribute and value."},
    {"--help", "-h", "", false, kAll | kCompare | kWhy, Field::Help, "this text."},
};

// One row of kCommands per Command; commandSpec finds a row by its command, while ProgramUsage and
// ProgramHelp list the rows in array order.
struct CommandSpec {
    Command command;
    const char *name;
    const char *operand;      // as messages name it
    const char *operandUsage; // as the usage shows it
    // An empty START is the crawl's to answer, as the window answers an empty URL box; an empty
    // PROJECT names no file, so it is as good as none.
    bool emptyOperandCounts;
    const char *summary; // its line in the program's help
    const char *operandHelp;
    const char *intro; // the help before the list of the operand and the options
    const char *outro; // and after it
};

// Only crawl sets emptyOperandCounts. Compare and why name just their first operand here;
// ParseCommandLine checks their second operand (NEW or URL) separately.
const CommandSpec kCommands[] = {
    {Command::Crawl, "crawl", "START", "START", true, "crawl a website into a project database",
     "a URL or the path of a local HTML file. It is trimmed, an http:// or\n"
     "https:// scheme is lower-cased, \"http://\" is put in front when the text is\n"
     "no local file and does not begin with \"http\", and the URL is fetched once:\n"
     "when that fetch is redirected, the crawl starts at the redirect target.",
     R"(Crawls one website breadth first from START and stores every page, link and heading in a
project database.
)",
     R"(While it runs, progress goes to stderr: on a terminal one line redrawn in place (admitted URLs,
position / total, elapsed seconds, the current URL), otherwise a line every few seconds. At the
end the progress line is erased and one summary line goes to stdout: pages, links, elapsed
time, and "completed" or "stopped".

Ctrl-C (SIGINT) or SIGTERM stops the crawl the way STOP does: the page being fetched is dropped,
the crawl completes and everything collected so far is stored. A second signal ends the program
at once. The settings file and the URL history are never written.

After the crawl the results are refreshed once, as on completion in the desktop program, and
the outputs asked for are written in this order: the status check, the audit, the issues
overview, the exports, the report, the gate. A signal during the status check stops it between
two targets. The status check probes up to Threads targets at once, started no faster than
MaxUrlsPerSecond, and reports them in list order.

Exit status: 0 the crawl completed (also after a stop), every output was written and the
gate (--fail-on) passed; 1 it could not start, ended by an error, or an output failed (the
message goes to stderr); 2 usage error; 3 the start page could not be fetched (no answer, or an
error status; the reason goes to stderr, the outputs are still written); 4 a --fail-on rule
failed (everything else went well; the failed rules are said on stderr).

The gate runs last, after the other outputs, and writes the --output file whether it passed or
not. In CI:
  pagewarden-cli crawl https://staging.example.com --db today.db --baseline release.db \
      --fail-on status-4xx --fail-on status-5xx --fail-on missing-title=2 \
      --format junit --output pagewarden.xml

Example:
  pagewarden-cli crawl https://www.example.com --set PageLimit=500 --db example.db
)"},
    {Command::Open, "open", "PROJECT", "PROJECT.db", false,
     "audit and export a saved project without crawling",
     "a project saved by the desktop program or by \"crawl --db\".",
     R"(Opens a saved project the way the desktop program loads one, without crawling: the file is
copied to a working file (the project file itself is never opened for writing), the page list
is rebuilt from its PAGES table and the categories from those URLs, and the results are
refreshed once. Then the outputs asked for are written. Without --audit -, the eight summary
values ("Internal URLs: 120", ...) go to stdout. Of the --set keys only the report's matter.
)",
     R"(Exit status: 0 everything asked for was written and the gate (--fail-on) passed; 1 the
project could not be opened, a store query failed or a file could not be written (each said on
stderr); 2 usage error; 4 a --fail-on rule failed (everything else went well).

Example:
  pagewarden-cli open example.db --audit - --export links=links.csv --report report.pdf
)"},
    {Command::Analyze, "analyze", "URL", "URL", false, "analyse one page without crawling",
     "the page to fetch, once, as the desktop program's \"Analyze URL...\" does\n"
     "(same HTTP stack, time-outs, user agent and certificate checks).",
     R"(Fetches one page and prints what the desktop program's page analyzer finds in it: title,
description, the H1 to H3 headings, the images, the META tags and the most frequent words of
its readable text. Each figure in parentheses is the one beside that box in the window (its
length as lines with CR LF, or the number of rows). Line breaks inside a value are printed as
blanks; the export files keep them. The window's Contents text comes from an outside
conversion service, which this command never asks.
)",
     R"(Output, on stdout:
  URL: ...                  the URL as given
  Status: ...               the status code of the fetch
  Title (N): ...            and Description (N): ..., each on one line
  H1 (N, K headings):       then its headings, one per line, indented; H2 and H3 alike
  Images (K):               then src, alt and title of each, separated by tabs
  META tags (K):            then attribute and value of each, separated by a tab
  Words (K distinct):       then the 20 most frequent words as count, tab, word

Exit status: 0 the page was fetched and every file was written; 1 the page could not be fetched
(no answer, or an error status such as 404, whose body the fetcher does not keep) or a file
could not be written (the message goes to stderr); 2 usage error.

Example:
  pagewarden-cli analyze https://www.example.com/ --export-images images.csv
)"},
    {Command::Compare, "compare", "OLD", "OLD.db NEW.db", false,
     "what changed between two crawls of a site",
     "two projects, an earlier crawl and a later one; both are opened only for\n"
     "reading.",
     R"(Compares two saved projects: pages added and removed; per page in both, changes of status,
title, description, H1, word count, content hash, indexability (where both projects store it)
and depth (title to content hash only where both crawls fetched the page); audit messages new,
gone and kept (the same message is the same text); links new and gone whose target is a page
answering 4xx or 5xx.
)",
     R"(Output, on stdout: a line per kind with its count (every kind, also those with none), a blank
line, then one line per row: kind, URL, old value, new value and detail, separated by tabs
(the detail is a word count's change, a link's target or an audit message). Line breaks inside
a value are printed as blanks; the CSV file keeps them.

Exit status: 0 the comparison was made (whatever it found) and the CSV file written; 1 a
project could not be read or the file could not be written (said on stderr); 2 usage error.

Example:
  pagewarden-cli compare last-release.db today.db --csv changes.csv
)"},
    {Command::Why, "why", "PROJECT", "PROJECT.db URL", false, "say why a URL was not crawled",
     "a saved project, opened only for reading, and the URL as the crawl found it\n"
     "(resolved against its page).",
     R"(Says why the crawl saved in PROJECT.db did not crawl URL: each reason with its exact rule
(ignored extension, ignored URL mask line, another site or host, the URL limit, a scheme that is
not crawled, robots.txt, a redirect out of the site), how many links led there and the page of
the first; then every page that links there. A URL that was crawled shows its status.
)",
     R"(Exit status: 0 the project knows the URL; 1 it does not, or the project could not be read
(said on stderr); 2 usage error.

Example:
  pagewarden-cli why site.db https://www.example.com/old-page.html
)"},
};

// What each --set key does, by the read rule of the settings. The keys themselves, and their
// order, are the settings' own list: a key missing here is still listed and accepted.
const std::pair<const char *, const char *> kKeyNotes[] = {
    {"PageLimit", "internal URL limit (default 100)"},
    {"Threads", "pages fetched at once, 1 to 32 (default 4)"},
    {"MaxUrlsPerSecond", "requests per second at most (default 0: no limit)"},
    {"Domain", "Subdomain keeps to the start host; anything else keeps\nto its domain"},
    {"RemoveAnchors", "on unless 0"},
    {"RemoveQueryString", "off unless 1"},
    {"IgnoreExtensions", "extensions separated by blanks"},
    {"IgnoreURLs", "wildcard masks, lines joined by #13#10"},
    {"FollowRedirects", "on unless OFF"},
    {"StripHtmlMarkup", "on unless OFF"},
    {"DisplayWordCount", "on unless OFF"},
    {"OpenSSL", "3 for the second HTTP stack, else the first"},
    {"ConnectionTimeout", "milliseconds (default 10000)"},
    {"ResponseTimeout", "milliseconds (default 10000)"},
    {"Agent", "the user-agent string"},
    {"VerifyCertificates", "on unless OFF"},
    {"TextConversionHost",
     "the analyzer window's text service (default\nhttps://www.w3.org; OFF asks none)"},
    {"DatabaseLocation", "Memory, else File"},
    {"RobotsTxt", "Respect (blocked pages are not fetched, Crawl-delay\nkept), Report "
                  "(default: fetched and marked), Ignore"},
    {"SlowResponseMs", "the audit's response-time limit in ms (default 1000)"},
    {"ReportHeader", "the report's header (default Brenlow Pagewarden)"},
    {"ReportFooter", "the report's footer (default the maker's web address)"},
    {"ReportFontName", "the report's font (default Consolas, or an installed\nstand-in)"},
    {"ReportFontSize", "points (default 10)"},
    {"ReportFontColor", "decimal 00BBGGRR, or FF0000nn for system colour nn"},
    {"ReportFontCharSet", "kept in the file only; the report's fonts pick glyphs"},
    {"ReportFontStyle", "sum of 1 bold, 2 italic, 4 underline, 8 strike-out"},
};

// The result of find_if is dereferenced without a check, so every Command passed in must have a
// row in kCommands.
const CommandSpec &commandSpec(Command command)
{
    return *std::find_if(std::begin(kCommands), std::end(kCommands),
                         [&](const CommandSpec &spec) { return spec.command == command; });
}

// True when the option's mask has the command's bit; --audit carries kBoth, so crawl and open take
// it and analyze does not.
bool takes(const OptionSpec &option, Command command)
{
    return (option.commands & bit(command)) != 0;
}

// An option whose valueName is "" is a switch: ParseCommandLine refuses any value for it, and the
// usage and help show no value name.
bool isSwitch(const OptionSpec &option)
{
    return *option.valueName == '\0';
}

// Searches in table order among the options the command takes; an option of another command is not
// found, so "--db" given to open fails as an unknown option instead of being ignored. Short names
// are compared only when non-empty.
const OptionSpec *findOption(Command command, const QString &name)
{
    for (const OptionSpec &option : kOptions) {
        if (takes(option, command) &&
            (name == QLatin1String(option.name) ||
             (*option.shortName && name == QLatin1String(option.shortName))))
            return &option;
    }
    return nullptr;
}

// "KEY=VALUE", the key in any case as INI keys are read; appends the key as the settings file
// spells it.
bool parseSettingOverride(const QString &text, std::vector<std::pair<QString, QString>> *overrides,
                          QString *error)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // eq is -1 when there is no "=" and 0 when the text starts with one, an empty key; both are
    // rejected. Only the first "=" splits, so later ones stay in the value.
    if (eq <= 0) {
        *error = QStringLiteral("--set needs KEY=VALUE, got \"%1\"").arg(text);
        return false;
    }
    // The key is trimmed, but the value after "=" is kept as given, blanks included.
    const QString key = text.left(eq).trimmed();
    // The key is matched case-insensitively but stored as the settings spell it: "pagelimit=500"
    // becomes ("PageLimit", "500"). Overrides keep command-line order, and ReadCliSettings applies
    // them in that order.
    for (const QString &known : Settings::overridableKeys()) {
        if (known.compare(key, Qt::CaseInsensitive) == 0) {
            overrides->emplace_back(known, text.mid(eq + 1));
            return true;
        }
    }
    *error = QStringLiteral("unknown settings key \"%1\" (allowed: %2)")
                 .arg(key, Settings::overridableKeys().join(QStringLiteral(", ")));
    return false;
}

bool parseExport(const QString &value, std::vector<ExportTarget> *exports, QString *error)
{
    // The kind never holds "=" except in a backlinks link, so the file name follows the last "=".
    const qsizetype eq = value.lastIndexOf(QLatin1Char('='));
    if (eq <= 0 || eq == value.size() - 1) {
        *error = QStringLiteral("--export needs KIND=FILE, got \"%1\"").arg(value);
        return false;
    }
    const QString kind = value.left(eq);
    // An unknown kind yields an empty optional; the error then lists the accepted kinds.
    const std::optional<ExportRequest> request = ParseExportKind(kind);
    if (!request) {
        *error = QStringLiteral("unknown export kind \"%1\" (allowed: sitemap, internal-urls, "
                                "links, backlinks:LINK, titles, descriptions, anchors, h1, h2, "
                                "h3, h4, categories, titles-with-urls, descriptions-with-urls, "
                                "indexability, redirects, images-missing-alt)")
                     .arg(kind);
        return false;
    }
    // The kind text is kept as typed beside the parsed request, together with the file name.
    exports->push_back({*request, kind, value.mid(eq + 1)});
    return true;
}

// Only emptiness is checked, so "--db=" fails here while "-" or a missing file passes; what the
// name means is left to the command.
bool takeFileName(const OptionSpec &option, const QString &value, QString *target, QString *error)
{
    if (value.isEmpty()) {
        *error = QStringLiteral("%1 needs a file name").arg(QLatin1String(option.name));
        return false;
    }
    *target = value;
    return true;
}

// Options that are not repeatable overwrite the earlier value, so the last one counts; --set,
// --export and --fail-on append. Switches get an empty value, which they ignore.
bool apply(const OptionSpec &option, const QString &value, CommandArgs *args, QString *error)
{
    switch (option.field) {
    case Field::SettingsFile:
        return takeFileName(option, value, &args->settingsFile, error);
    case Field::Overrides:
        return parseSettingOverride(value, &args->overrides, error);
    case Field::DbFile:
        return takeFileName(option, value, &args->dbFile, error);
    case Field::Quiet:
        args->quiet = true;
        return true;
    case Field::CheckStatus:
        args->outputs.checkStatus = true;
        return true;
    case Field::AuditFile:
        return takeFileName(option, value, &args->outputs.auditFile, error);
    case Field::Issues:
        args->outputs.issues = true;
        return true;
    case Field::Exports:
        return parseExport(value, &args->outputs.exports, error);
    case Field::Wide:
        args->outputs.wide = true;
        return true;
    case Field::ReportFile:
        return takeFileName(option, value, &args->outputs.reportFile, error);
    case Field::WordsFile:
        return takeFileName(option, value, &args->wordsFile, error);
    case Field::ImagesFile:
        return takeFileName(option, value, &args->imagesFile, error);
    case Field::MetaFile:
        return takeFileName(option, value, &args->metaFile, error);
    // ParseGateRule either fills rule or sets error; each --fail-on appends one rule, in
    // command-line order.
    case Field::FailOn: {
        GateRule rule;
        if (!ParseGateRule(value, &rule, error))
            return false;
        args->outputs.gate.rules.push_back(rule);
        return true;
    }
    case Field::Baseline:
        return takeFileName(option, value, &args->outputs.gate.baselineFile, error);
    case Field::GateFormat:
        // An unrecognised format leaves the optional empty, which both sets the error and returns
        // false; a valid one replaces any earlier --format.
        args->outputs.gate.format = ParseGateFormat(value);
        if (!args->outputs.gate.format)
            *error = QStringLiteral("--format is json or junit, got \"%1\"").arg(value);
        return args->outputs.gate.format.has_value();
    case Field::GateOutput:
        return takeFileName(option, value, &args->outputs.gate.outputFile, error);
    case Field::CsvFile:
        return takeFileName(option, value, &args->csvFile, error);
    case Field::Help:
        args->help = true;
        return true;
    }
    // Reached only for a field value with no case above.
    return false;
}

// "pagewarden-cli crawl START [--settings FILE] ...", wrapped; lead goes before the first line.
QString usageOf(const CommandSpec &spec, const QString &lead)
{
    // lead is "usage: " or seven blanks. Because lineStart starts at 0, the lead counts toward the
    // first line's width.
    QString text = lead + QStringLiteral("pagewarden-cli %1 %2")
                              .arg(QLatin1String(spec.name), QLatin1String(spec.operandUsage));
    // lineStart is where the current line begins in text, so the width check measures only the
    // last line.
    qsizetype lineStart = 0;
    for (const OptionSpec &option : kOptions) {
        // -h and --help are said once, in the help itself.
        if (!takes(option, spec.command) || option.field == Field::Help)
            continue;
        // Options print as "[--db FILE]" or "[--quiet]"; a repeatable one gets a trailing "...",
        // as in "[--set KEY=VALUE]...".
        QString word = QLatin1Char('[') + QLatin1String(option.name);
        if (!isSwitch(option))
            word += QLatin1Char(' ') + QLatin1String(option.valueName);
        word += QLatin1Char(']');
        if (option.repeatable)
            word += QLatin1String("...");
        // text.size() - lineStart is the current line's length; the blank and the word must fit
        // within kWidth. Example: a 90-column line and a 10-column word give 90 + 1 + 10 = 101 >
        // 96, so the word wraps.
        if (text.size() - lineStart + 1 + word.size() > kWidth) {
            text += QLatin1Char('\n');
            // lineStart is set before the indent is appended, so the indent counts toward the new
            // line's width.
            lineStart = text.size();
            text += kUsageIndent + word;
        } else {
            text += QLatin1Char(' ') + word;
        }
    }
    // The trailing line break lets ProgramUsage join several usages one after another.
    return text + QLatin1Char('\n');
}

// label in the first column, then the lines of text, all starting at column `at`.
QString column(const QString &label, const char *text, qsizetype at)
{
    QString result = label;
    // A label that leaves fewer than two blanks before column at goes on its own line, and the
    // text starts on the next line. At 19, "  --fail-on RULE[=N]" (20 columns) takes its own line,
    // while "  --db FILE" (11 columns) is padded to 19.
    if (label.size() + 2 > at)
        result += QLatin1Char('\n') + QString(at, u' ');
    else
        result = result.leftJustified(at);
    // Every line break in text is followed by at blanks, so all lines of a multi-line text start
    // at the same column.
    result +=
        QString::fromUtf8(text).replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(at, u' '));
    return result + QLatin1Char('\n');
}

// The overridable keys, each with its note.
QString settingKeyList()
{
    // Keys start two columns past the help column, at 21, and their notes start 20 columns
    // further, at 41; a key longer than 18 characters pushes its note to the next line.
    const qsizetype indent = kHelpColumn + 2;
    QString text;
    for (const QString &key : Settings::overridableKeys()) {
        // The note is found by exact, case-sensitive comparison with the settings' own spelling of
        // the key; a key with no note gets a bare line.
        const auto note = std::find_if(std::begin(kKeyNotes), std::end(kKeyNotes),
                                       [&](const auto &entry) { return key == entry.first; });
        const QString label = QString(indent, u' ') + key;
        text += note == std::end(kKeyNotes) ? label + QLatin1Char('\n')
                                            : column(label, note->second, indent + 20);
    }
    return text;
}

// Gives "  -q, --quiet" or "  --db FILE": the short name comes first when there is one, and a
// switch shows no value name.
QString optionLabel(const OptionSpec &option)
{
    QString label = QStringLiteral("  ");
    if (*option.shortName)
        label += QLatin1String(option.shortName) + QLatin1String(", ");
    label += QLatin1String(option.name);
    if (!isSwitch(option))
        label += QLatin1Char(' ') + QLatin1String(option.valueName);
    return label;
}

} // namespace

// args is filled as the words are read, so after a false return it may already hold the options
// before the bad word; error holds the single message.
bool ParseCommandLine(Command command, const QStringList &words, CommandArgs *args, QString *error)
{
    // The spec supplies the operand's name for messages and whether an empty operand counts as
    // given.
    const CommandSpec &spec = commandSpec(command);
    bool haveOperand = false;
    bool haveSecond = false; // compare's NEW
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        // Only the first "--" ends the options; any later "--" is taken as an operand.
        if (!optionsEnded && word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // The operand: any word after "--", a lone "-", and every word without a leading "-".
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            // For compare and why, a word after the first operand becomes the second one. An empty
            // second word leaves haveSecond false, so the next word replaces it. Once both are
            // set, a further word reaches the "more than one" error, which names the first operand
            // (OLD or PROJECT).
            if (haveOperand && (spec.command == Command::Compare || spec.command == Command::Why) &&
                !haveSecond) {
                args->secondOperand = word;
                haveSecond = !word.isEmpty();
                continue;
            }
            if (haveOperand) {
                *error = QStringLiteral("more than one %1 given: \"%2\"")
                             .arg(QLatin1String(spec.operand), word);
                return false;
            }
            args->operand = word;
            // An empty operand counts only for crawl. Elsewhere it is stored, but a later word may
            // replace it; if none does, the "is missing" check below fails.
            haveOperand = spec.emptyOperandCounts || !word.isEmpty();
            continue;
        }
        // "--name=value" or "--name value"; a switch takes no value either way.
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? word : word.left(eq);
        const OptionSpec *option = findOption(command, name);
        if (!option) {
            *error = QStringLiteral("unknown option \"%1\"").arg(word);
            return false;
        }
        QString value;
        if (isSwitch(*option)) {
            // A switch refuses "=value" even when the value is empty, as in "--quiet=".
            if (eq >= 0) {
                *error = QStringLiteral("%1 takes no value").arg(QLatin1String(option->name));
                return false;
            }
        } else if (eq >= 0) {
            value = word.mid(eq + 1);
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it is, even one starting with "-", and the loop
            // skips it: "--db --quiet" stores "--quiet" as the file name.
            value = words[++i];
        } else {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // Parsing stops at the first rejected value; the words after it are not read.
        if (!apply(*option, value, args, error))
            return false;
    }
    // --help excuses the operand checks, so "crawl --help" succeeds without START; the
    // --format/--output pairing below still applies.
    if (!haveOperand && !args->help) {
        *error = QStringLiteral("%1 is missing").arg(QLatin1String(spec.operand));
        return false;
    }
    if (command == Command::Compare && !haveSecond && !args->help) {
        *error = QStringLiteral("NEW is missing");
        return false;
    }
    if (command == Command::Why && !haveSecond && !args->help) {
        *error = QStringLiteral("URL is missing");
        return false;
    }
    const GateOptions &gate = args->outputs.gate;
    // Fails both when --format is given without --output and when --output is given without
    // --format; neither or both pass.
    if (gate.format.has_value() != !gate.outputFile.isEmpty()) {
        *error = QStringLiteral("--format and --output go together");
        return false;
    }
    return true;
}

// The command's usage led by "usage: ", which the commands print after a parse error.
QString CommandUsage(Command command)
{
    return usageOf(commandSpec(command), QStringLiteral("usage: "));
}

QString CommandHelp(Command command)
{
    const CommandSpec &spec = commandSpec(command);
    // Help is laid out as the usage, a blank line, the intro, then the operand and each option the
    // command takes in kOptions order, all at kHelpColumn, then a blank line and the outro.
    QString help = CommandUsage(command) + QLatin1Char('\n') + QLatin1String(spec.intro) +
                   QLatin1Char('\n') +
                   column(QStringLiteral("  ") + QLatin1String(spec.operandUsage), spec.operandHelp,
                          kHelpColumn);
    for (const OptionSpec &option : kOptions) {
        if (!takes(option, command))
            continue;
        help += column(optionLabel(option), option.help, kHelpColumn);
        // The settings keys follow --set's own text, whose last line ends with ":" to introduce
        // them.
        if (option.field == Field::Overrides)
            help += settingKeyList();
    }
    return help + QLatin1Char('\n') + QLatin1String(spec.outro);
}

// The first command gets "usage: " and each later one seven blanks, so the program name lines up
// under the first; the --help/--version line uses the same seven blanks.
QString ProgramUsage()
{
    QString usage;
    for (const CommandSpec &spec : kCommands)
        usage += usageOf(spec, usage.isEmpty() ? QStringLiteral("usage: ") : QString(7, u' '));
    return usage + QStringLiteral("       pagewarden-cli --help | --version\n");
}

QString ProgramHelp()
{
    QString help = ProgramUsage() + QStringLiteral("\nCommands:\n");
    // Names are padded to 9 columns so the summaries line up, and each line points to that
    // command's own --help.
    for (const CommandSpec &spec : kCommands)
        help += QStringLiteral("  %1%2 (pagewarden-cli %3 --help)\n")
                    .arg(QString::fromLatin1(spec.name).leftJustified(9),
                         QLatin1String(spec.summary), QLatin1String(spec.name));
    // The program-wide exit statuses are fixed text here, apart from the per-command outros that
    // detail each command's statuses.
    return help +
           QStringLiteral(
               "\nExit status: 0 success; 1 an error (said on stderr); 2 usage error; 3 crawl: "
               "the start\npage could not be fetched; 4 crawl and open: a --fail-on rule "
               "failed (the build gate).\n");
}

} // namespace pw::cli
