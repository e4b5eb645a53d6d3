/*
 * Parses the arguments of the crawl command into CrawlArgs and checks --set overrides against the
 * keys the settings accept. ParseCrawlArgs walks the words once. Bare words and every word after
 * "--" are START. Output options are offered to TakeOutputOption first. The remaining options take
 * their value either as the next word or after "=". The first error stops the walk and leaves
 * whatever was already stored in args.
 */
#include "crawl_args.h"

#include "settings/settings.h"

namespace pw::cli
{

bool ParseSettingOverride(const QString &text, std::vector<std::pair<QString, QString>> *overrides,
                          QString *error)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // eq <= 0 rejects both a missing "=" and an empty key, as in "=5".
    if (eq <= 0) {
        *error = QStringLiteral("--set needs KEY=VALUE, got \"%1\"").arg(text);
        return false;
    }
    // Only the key is trimmed; the value after "=" is kept exactly as typed, surrounding spaces
    // included.
    const QString key = text.left(eq).trimmed();
    for (const QString &known : Settings::overridableKeys()) {
        // INI keys are matched without regard to case, as the settings file reads them.
        if (known.compare(key, Qt::CaseInsensitive) == 0) {
            // The key is stored as the known list spells it: if that list holds PageLimit,
            // "pagelimit=500" becomes ("PageLimit", "500"). Repeated keys are appended again, in
            // order.
            overrides->emplace_back(known, text.mid(eq + 1));
            return true;
        }
    }
    *error = QStringLiteral("unknown settings key \"%1\" (allowed: %2)")
                 .arg(key, Settings::overridableKeys().join(QStringLiteral(", ")));
    return false;
}

namespace
{

// Splits "--name=value" into name and value; a word without "=" keeps an empty value.
bool SplitInline(const QString &word, QString *name, QString *value)
{
    const qsizetype eq = word.indexOf(QLatin1Char('='));
    if (eq < 0) {
        *name = word;
        return false;
    }
    *name = word.left(eq);
    *value = word.mid(eq + 1);
    return true;
}

} // namespace

bool ParseCrawlArgs(const QStringList &words, CrawlArgs *args, QString *error)
{
    bool haveStart = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        // A lone "-" counts as an operand, not an option. Only one START may be given, in any
        // position among the options.
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            if (haveStart) {
                *error = QStringLiteral("more than one START given: \"%1\"").arg(word);
                return false;
            }
            args->start = word;
            haveStart = true;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Output options are tried before the others; TakeOutputOption gets the index by pointer,
        // so it can move i past a value it consumes.
        const OptionTaken output = TakeOutputOption(words, &i, true, &args->outputs, error);
        if (output == OptionTaken::Error)
            return false;
        if (output == OptionTaken::Yes)
            continue;
        QString name, value;
        const bool hasInline = SplitInline(word, &name, &value);
        // Help is accepted even with an inline value, which is ignored; --quiet refuses one.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            args->help = true;
            continue;
        }
        if (name == QLatin1String("--quiet") || name == QLatin1String("-q")) {
            if (hasInline) {
                *error = QStringLiteral("--quiet takes no value");
                return false;
            }
            args->quiet = true;
            continue;
        }
        if (name != QLatin1String("--settings") && name != QLatin1String("--set") &&
            name != QLatin1String("--db")) {
            *error = QStringLiteral("unknown option \"%1\"").arg(word);
            return false;
        }
        // Without "=", the next word is the value even when it starts with "-", so "--db --quiet"
        // stores a file named "--quiet".
        if (!hasInline) {
            if (i + 1 >= words.size()) {
                *error = QStringLiteral("%1 needs a value").arg(name);
                return false;
            }
            value = words[++i];
        }
        // An empty value (for example "--db=") is refused for --settings and --db, while --set
        // leaves its checks to ParseSettingOverride.
        if (name == QLatin1String("--set")) {
            if (!ParseSettingOverride(value, &args->overrides, error))
                return false;
        } else if (value.isEmpty()) {
            *error = QStringLiteral("%1 needs a file name").arg(name);
            return false;
        } else if (name == QLatin1String("--settings")) {
            args->settingsFile = value;
        } else {
            args->dbFile = value;
        }
    }
    // START may be missing only when help was asked for.
    if (!haveStart && !args->help) {
        *error = QStringLiteral("START is missing");
        return false;
    }
    return true;
}

} // namespace pw::cli
