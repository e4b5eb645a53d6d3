/*
 * Runs the analyze command. It parses the words, reads the command-line settings and fetches one
 * page through AnalyzeUrl. It then runs the image, META tag and word scans on the page source,
 * prints the findings on out and writes whichever of the three export files were asked for. Every
 * free-text value goes through OneLine, so each printed value stays on one line and tab-separated
 * fields stay intact. A parse error or a failed fetch ends the run before any findings are
 * printed.
 */
#include "analyze_command.h"

#include "analyze/analyzer_exports.h"
#include "analyze/image_scan.h"
#include "analyze/meta_tag_scan.h"
#include "analyze/page_analysis.h"
#include "analyze/word_list.h"
#include "cli.h"
#include "cli_settings.h"
#include "command_line.h"
#include "export/export_file.h"
#include "settings/settings_folder.h"
#include "text/lines.h"
#include "text/text_search.h"

#include <QLocale>

namespace pw::cli
{

namespace
{

// How many entries the Words section lists; MostFrequentWords picks them by count.
constexpr qsizetype kTopWords = 20;

// A value on one output line: its line breaks and tabs become blanks.
QString OneLine(QString text)
{
    // CR LF is replaced first so it becomes one blank rather than two; lone CR, LF and tab then
    // each become one blank, so a value can never add a line or an extra tab-separated field.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        text.replace(c, u' ');
    return text;
}

void WriteHeadings(QTextStream &out, int level, const QStringList &headings)
{
    // The word is singular only for exactly one heading, so an empty level prints "H2 (0, 0
    // headings):" followed by no lines.
    out << 'H' << level << " (" << LinesTextLength(headings) << ", " << headings.size()
        << (headings.size() == 1 ? " heading" : " headings") << "):\n";
    for (const QString &heading : headings)
        out << "  " << OneLine(heading) << '\n';
}

void WriteFindings(QTextStream &out, const PageAnalysis &page, const std::vector<ImageRow> &images,
                   const std::vector<MetaTagRow> &meta, const WordList &words)
{
    out << "URL: " << page.url << '\n';
    out << "Status: " << page.statusCode << '\n';
    out << "Title (" << page.title.size() << "): " << OneLine(page.title) << '\n';
    out << "Description (" << LinesTextLength(QStringView(page.description))
        << "): " << OneLine(page.description) << '\n';
    // headings holds the levels in order, index 0 for H1; only H1 to H3 are printed.
    for (int level = 1; level <= 3; ++level)
        WriteHeadings(out, level, page.headings[size_t(level - 1)]);
    out << "Images (" << images.size() << "):\n";
    for (const ImageRow &row : images)
        out << "  " << OneLine(row.src) << '\t' << OneLine(row.alt) << '\t' << OneLine(row.title)
            << '\n';
    out << "META tags (" << meta.size() << "):\n";
    for (const MetaTagRow &row : meta)
        out << "  " << OneLine(row.attribute) << '\t' << OneLine(row.value) << '\n';
    out << "Words (" << words.words.size() << " distinct):\n";
    // MostFrequentWords returns indices into words.words, and counts is indexed in parallel, so
    // counts[i] belongs to words[i].
    for (const qsizetype i : MostFrequentWords(words, kTopWords))
        out << "  " << words.counts[size_t(i)] << '\t' << words.words[i] << '\n';
    out.flush();
}

bool WriteFile(const QString &path, const QByteArray &bytes, QTextStream &err)
{
    // An empty path means the option was not given, which counts as success and writes nothing.
    if (path.isEmpty())
        return true;
    QString error;
    if (WriteExportFile(path, bytes, &error))
        return true;
    err << "pagewarden-cli analyze: cannot write " << path << ": " << error << '\n';
    err.flush();
    return false;
}

} // namespace

int RunAnalyzeCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    CommandArgs args;
    QString error;
    if (!ParseCommandLine(Command::Analyze, words, &args, &error)) {
        err << "pagewarden-cli analyze: " << error << '\n' << CommandUsage(Command::Analyze);
        err.flush();
        return ExitUsage;
    }
    if (args.help) {
        out << CommandHelp(Command::Analyze);
        out.flush();
        return ExitOk;
    }
    // A blanks-only operand passes ParseCommandLine but is empty once trimmed, so it is caught
    // here as a usage error.
    const QString url = TrimBlanks(args.operand);
    if (url.isEmpty()) {
        err << "pagewarden-cli analyze: URL is missing\n" << CommandUsage(Command::Analyze);
        err.flush();
        return ExitUsage;
    }

    const std::unique_ptr<Settings> settings =
        ReadCliSettings(args.settingsFile, args.overrides, ChooseSettingsFolder());
    AnalyzeOptions options = AnalyzeOptionsFrom(*settings);
    options.conversionHost.clear(); // the Contents text is the window's only
    const PageAnalysis page = AnalyzeUrl(url, options);
    // Only a page with no source and an error message counts as a failed fetch; an empty body
    // without an error is still analysed and printed.
    if (page.source.isEmpty() && !page.fetchError.isEmpty()) {
        err << "pagewarden-cli analyze: cannot fetch " << url << ": " << page.fetchError << '\n';
        err.flush();
        return ExitFailed;
    }

    // One default locale drives the META tag display, the word splitting and the CSV list
    // separator, so all outputs agree.
    const QLocale locale;
    const std::vector<ImageRow> images = ResimleriListele(page.source);
    const std::vector<MetaTagRow> meta = DisplayMetaTagsWithProperties(page.source, locale);
    const WordList wordList = BuildWordList(SplitLines(AnalyzerReadableText(page.source)),
                                            DefaultWordCharacters(), locale);
    WriteFindings(out, page, images, meta, wordList);

    const QChar separator = ListSeparatorFor(locale);
    // Each WriteFile call comes before "&& ok", so a failed file never keeps the later files from
    // being attempted; every failure is reported on err and turns the result into ExitFailed.
    bool ok = WriteFile(args.wordsFile, WordListFile(wordList.words), err);
    ok = WriteFile(args.imagesFile, ImagesCsv(images, separator), err) && ok;
    ok = WriteFile(args.metaFile, MetaTagsCsv(meta, separator), err) && ok;
    return ok ? ExitOk : ExitFailed;
}

} // namespace pw::cli
