/*
 * Parses the words after "open" into OpenArgs: one PROJECT operand, the settings options handled
 * here, and the audit, export and report options passed to the shared output parser. Each option
 * either takes its value after "=" or consumes the next word, which advances the caller's index.
 * The first usage problem stops parsing and puts its message in *error. The command's usage and
 * help text are also built here, from the shared output option texts with --check-status left out.
 */
#include "open_args.h"

#include "crawl_args.h"

namespace pw::cli
{

namespace
{

// "--settings FILE", "--settings=FILE", "--set KEY=VALUE" or "--set=KEY=VALUE".
OptionTaken takeSettingsOption(const QStringList &words, qsizetype *i, OpenArgs *args,
                               QString *error)
{
    const QString &word = words[*i];
    const qsizetype eq = word.indexOf(QLatin1Char('='));
    // Only the part before the first "=" is compared, so words such as "--settingsX" or
    // "--set-foo" are not taken here and are returned as No for the next parser.
    const QString name = eq < 0 ? word : word.left(eq);
    if (name != QLatin1String("--settings") && name != QLatin1String("--set"))
        return OptionTaken::No;
    QString value;
    if (eq >= 0) {
        value = word.mid(eq + 1);
    } else if (*i + 1 < words.size()) {
        // The next word is taken as it is, even when it starts with "-": "--settings --help" reads
        // the file "--help".
        value = words[++*i];
    } else {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return OptionTaken::Error;
    }
    // A --set value is split into KEY and VALUE by ParseSettingOverride, which gets *error for its
    // own message.
    if (name == QLatin1String("--set"))
        return ParseSettingOverride(value, &args->overrides, error) ? OptionTaken::Yes
                                                                    : OptionTaken::Error;
    if (value.isEmpty()) {
        *error = QStringLiteral("--settings needs a file name");
        return OptionTaken::Error;
    }
    args->settingsFile = value;
    return OptionTaken::Yes;
}

} // namespace

bool ParseOpenArgs(const QStringList &words, OpenArgs *args, QString *error)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        // A word counts as the operand when it comes after "--", when it does not begin with "-",
        // or when it is the lone "-". A second operand is an error and does not replace the first.
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            if (!args->project.isEmpty()) {
                *error = QStringLiteral("more than one PROJECT given: \"%1\"").arg(word);
                return false;
            }
            args->project = word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            args->help = true;
            continue;
        }
        // The settings parser runs first, and only the words it declines reach the output parser.
        // That parser is told not to accept --check-status, so that word ends up as an unknown
        // option.
        OptionTaken taken = takeSettingsOption(words, &i, args, error);
        if (taken == OptionTaken::No)
            taken = TakeOutputOption(words, &i, false, &args->outputs, error);
        if (taken == OptionTaken::Error)
            return false;
        if (taken == OptionTaken::No) {
            *error = QStringLiteral("unknown option \"%1\"").arg(word);
            return false;
        }
    }
    // --help excuses a missing PROJECT, so "open --help" succeeds with no operand.
    if (args->project.isEmpty() && !args->help) {
        *error = QStringLiteral("PROJECT is missing");
        return false;
    }
    return true;
}

QString OpenUsage()
{
    return QStringLiteral("usage: pagewarden-cli open PROJECT.db [--settings FILE] "
                          "[--set KEY=VALUE]...\n         %1\n")
        .arg(OutputOptionsUsage(false));
}

QString OpenHelp()
{
    return OpenUsage() + QStringLiteral(R"(
Opens a saved project the way the desktop program loads one, without crawling: the file is
copied to a working file (the project file itself is never opened for writing), the page list
is rebuilt from its PAGES table and the categories from those URLs, and the results are
refreshed once. Then the outputs below are written. Without --audit -, the eight summary
values ("Internal URLs: 120", ...) go to stdout.

  PROJECT.db       a project saved by the desktop program or by "crawl --db".
  --settings FILE  read the settings from FILE instead of settings.ini in the settings folder.
  --set KEY=VALUE  override one key of section [Settings] for this run; repeatable. For open
                   the report keys matter: ReportHeader, ReportFooter, ReportFontName,
                   ReportFontSize, ReportFontColor, ReportFontCharSet, ReportFontStyle.
)") + OutputOptionsHelp(false) +
           QStringLiteral(R"(  -h, --help       this text.

Exit status: 0 everything asked for was written; 1 the project could not be opened, a store
query failed or a file could not be written (each said on stderr); 2 usage error.

Example:
  pagewarden-cli open example.db --audit - --export links=links.csv --report report.pdf
)");
}

} // namespace pw::cli
