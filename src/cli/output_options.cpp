/*
 * Parses the output options that crawl and open share, and supplies their usage and help text.
 * TakeOutputOption looks at the word at the caller's index and returns No for any word it does not
 * handle, so the caller can try another parser or report the word. On success it may advance the
 * index past a consumed value. Export values are split into a kind and a file name, checked
 * against the known kinds, and then queued in the order given.
 */
#include "output_options.h"

namespace pw::cli
{

namespace
{

bool parseExport(const QString &value, OutputOptions *options, QString *error)
{
    // The kind never holds "=" except in a backlinks link, so the file name follows the last "=".
    const qsizetype eq = value.lastIndexOf(QLatin1Char('='));
    // eq <= 0 covers both a value with no "=" and a value starting with "=" (an empty kind). The
    // second test rejects an empty file name, as in "links=".
    if (eq <= 0 || eq == value.size() - 1) {
        *error = QStringLiteral("--export needs KIND=FILE, got \"%1\"").arg(value);
        return false;
    }
    const QString kind = value.left(eq);
    const std::optional<ExportRequest> request = ParseExportKind(kind);
    if (!request) {
        *error = QStringLiteral("unknown export kind \"%1\" (allowed: sitemap, internal-urls, "
                                "links, backlinks:LINK, titles, descriptions, anchors, h1, h2, "
                                "h3, h4, categories, titles-with-urls, descriptions-with-urls)")
                     .arg(kind);
        return false;
    }
    options->exports.push_back({*request, kind, value.mid(eq + 1)});
    return true;
}

} // namespace

OptionTaken TakeOutputOption(const QStringList &words, qsizetype *i, bool allowCheckStatus,
                             OutputOptions *options, QString *error)
{
    const QString &word = words[*i];
    const qsizetype eq = word.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? word : word.left(eq);
    // --check-status is recognised only when the caller allows it. Otherwise it falls through to
    // the name test below and is returned as No.
    if (allowCheckStatus && name == QLatin1String("--check-status")) {
        // It is a flag, so both "--check-status=" and "--check-status=x" are errors.
        if (eq >= 0) {
            *error = QStringLiteral("--check-status takes no value");
            return OptionTaken::Error;
        }
        options->checkStatus = true;
        return OptionTaken::Yes;
    }
    if (name != QLatin1String("--audit") && name != QLatin1String("--export") &&
        name != QLatin1String("--report"))
        return OptionTaken::No;
    QString value;
    if (eq >= 0) {
        value = word.mid(eq + 1);
    } else if (*i + 1 < words.size()) {
        value = words[++*i];
    } else {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return OptionTaken::Error;
    }
    // The check covers both forms, so "--audit=" and an empty next word are refused alike. "-"
    // passes, and for --audit it later means stdout.
    if (value.isEmpty()) {
        *error = QStringLiteral("%1 needs a file name").arg(name);
        return OptionTaken::Error;
    }
    // A repeated --audit or --report keeps only the last file, while each --export adds another
    // target.
    if (name == QLatin1String("--audit"))
        options->auditFile = value;
    else if (name == QLatin1String("--report"))
        options->reportFile = value;
    else if (!parseExport(value, options, error))
        return OptionTaken::Error;
    return OptionTaken::Yes;
}

QString OutputOptionsUsage(bool withCheckStatus)
{
    // %1 is either empty or "[--check-status] " with its trailing blank, so the rest of the line
    // needs no leading space.
    return QStringLiteral("%1[--audit FILE] [--export KIND=FILE]... [--report FILE]")
        .arg(withCheckStatus ? QStringLiteral("[--check-status] ") : QString());
}

QString OutputOptionsHelp(bool withCheckStatus)
{
    QString help;
    if (withCheckStatus)
        help += QStringLiteral(
            "  --check-status   after the crawl, request every link target once and record its\n"
            "                   status code (for the \"links\" export), with progress on "
            "stderr.\n");
    help += QStringLiteral(
        R"(  --audit FILE     write the audit messages, one per line (UTF-8, CR LF), as the audit
                   pane's "Copy All" copies them; "-" writes them to stdout.
  --export KIND=FILE
                   write one export, exactly as the desktop program writes a file of that
                   name: the extension chooses the form (.csv, .txt; .xml or .html for the
                   sitemap), and a name the export writes nothing for is skipped with a note
                   on stderr. Repeatable. KIND is one of sitemap, internal-urls, links,
                   backlinks:LINK (the pages that link to LINK), titles, descriptions,
                   anchors, h1, h2, h3, h4, categories, titles-with-urls,
                   descriptions-with-urls.
  --report FILE    write the PDF report with the audit and anchors sections; header, footer
                   and font come from the settings keys ReportHeader, ReportFooter and
                   ReportFont* (--set ReportHeader=... works).
)");
    return help;
}

} // namespace pw::cli
