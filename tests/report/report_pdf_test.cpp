/*
 * Tests PDF report export by running the report writer and then reading the written file back with
 * the pdftotext and pdffonts tools. It checks the text, the page count, the word positions and the
 * fonts. PdfPages turns the tool output into one list of lines per page, and FirstPageWords turns
 * it into a box for each word; Data supplies a fixed start URL and eight summary counts. Some
 * tests call PdfOlustur twice on one PdfReport, first with false, a run that must write nothing,
 * then with true; others go through ExportPdfReport with the fixture's options. Each test writes
 * into its own temporary directory.
 */
#include "pdf_report.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

using namespace pw;

// Lets GoogleTest show a QString as quoted text in a failed assertion.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// Text of the PDF as pdftotext reads it, one entry per page, lines in reading order.
std::vector<QStringList> PdfPages(const QString &path, const QStringList &options = {"-layout"})
{
    QProcess process;
    // Passing "-" as the output makes pdftotext write to standard output, which is read back
    // below; the caller's options come before the input path.
    process.start("pdftotext", QStringList(options) << path << "-");
    // A missing tool, a run over two minutes or a nonzero exit all give an empty vector, so the
    // callers' size assertions fail instead of reading bad data.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    std::vector<QStringList> pages;
    // pdftotext ends each page with a form feed, so splitting on it gives one text per page plus
    // an empty tail.
    const QStringList texts = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    for (const QString &text : texts) {
        QStringList lines;
        for (const QString &line : text.split(u'\n')) {
            // Blank lines are dropped and the rest trimmed, so indexes count only lines with text;
            // inner spacing from -layout is kept.
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        pages.push_back(lines);
    }
    // Removes only the empty tail after the last form feed; an empty page anywhere else stays.
    if (!pages.empty() && pages.back().isEmpty())
        pages.pop_back();
    return pages;
}

struct Word {
    // Corners as pdftotext -bbox gives them, with y growing down the page, already scaled to
    // canvas units.
    double xMin, yMin, xMax, yMax;
};

// Boxes of the words of the first page, in canvas units (pdftotext gives points: 72 per inch).
QHash<QString, Word> FirstPageWords(const QString &path)
{
    QProcess process;
    // -f 1 -l 1 keeps only page one; -bbox writes one element per word with its box.
    process.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", path, "-"});
    QHash<QString, Word> words;
    if (!process.waitForFinished(60000))
        return words;
    // Captures the four coordinates and the word text; the text is taken as written, with no
    // entity decoding.
    static const QRegularExpression word(
        "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<");
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    // Points to canvas units at 96 per inch: a word at 45 points lies at 45 * 96 / 72 = 60 units.
    const double unit = 96.0 / 72.0;
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        // Keyed by text, so a repeated word keeps only its last box; in "Page 1 of 1" the later
        // "1" wins.
        words.insert(m.captured(5),
                     {m.captured(1).toDouble() * unit, m.captured(2).toDouble() * unit,
                      m.captured(3).toDouble() * unit, m.captured(4).toDouble() * unit});
    }
    return words;
}

ReportData Data()
{
    ReportData data;
    data.startUrl = "http://a.com/";
    // SummaryRows turns these eight counts into the summary lines checked below, from "Internal
    // URLs: 12" to "H4 Tags: 6".
    for (const SummaryRow &row : SummaryRows({12, 40, 11, 10, 9, 8, 7, 6}))
        data.summary.push_back(row);
    return data;
}

// Each test gets a fresh temporary directory, removed with the fixture, and options with a known
// header and footer.
class ReportPdf : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        options.header = "Acme Audit";
        options.footer = "https://example.org/";
    }
    QString path(const char *name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ReportOptions options;
};

} // namespace

TEST_F(ReportPdf, WithoutSectionsOnePageOfSummary)
{
    PdfReport report;
    report.setExportTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const QString file = path("report.pdf");
    ASSERT_TRUE(
        report.PdfOlustur(false, file, options.header, "", options.footer, Data(), options.font));
    // The run with false only lays out the pages, so the file must not exist until the second
    // call.
    EXPECT_FALSE(QFile::exists(file)) << "the counting run writes nothing";
    QString error;
    ASSERT_TRUE(report.PdfOlustur(true, file, options.header, "", options.footer, Data(),
                                  options.font, &error))
        << error.toStdString();

    const std::vector<QStringList> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList &lines = pages[0];
    // Eleven lines: the header line, the start URL, eight summary lines and the footer.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[0].contains(
        ReportDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QLocale())));
    // The header text and the page counter share the first line, with the counter at its end.
    EXPECT_TRUE(lines[0].contains(QRegularExpression("Acme Audit\\s+Page 1 of 1$")));
    EXPECT_EQ(lines.mid(1, 9), QStringList({"http://a.com/", "Internal URLs: 12", "Links: 40",
                                            "Titles: 11", "Descriptions: 10", "H1 Tags: 9",
                                            "H2 Tags: 8", "H3 Tags: 7", "H4 Tags: 6"}));
    EXPECT_EQ(lines[10], "https://example.org/");
}

TEST_F(ReportPdf, TheCanvasIsTheWholeA4Page)
{
    options.header = "HEAD";
    options.footer = "FOOT";
    const QString file = path("geometry.pdf");
    ASSERT_TRUE(ExportPdfReport(file, Data(), options, ""));
    const QHash<QString, Word> words = FirstPageWords(file);
    ASSERT_TRUE(words.contains("http://a.com/") && words.contains("Links:") &&
                words.contains("HEAD") && words.contains("FOOT") && words.contains("Page"));
    const double tolerance = 1.0;
    const auto near = [&](double actual, double expected) {
        return std::abs(actual - expected) <= tolerance;
    };
    // Content from (50, 60), one empty line, then a step of 10 + 13 units per line.
    EXPECT_PRED2(near, words["http://a.com/"].xMin, 50);
    EXPECT_PRED2(near, words["http://a.com/"].yMin, 60);
    // Lines step 23 units: the URL at 60, the empty line at 83, Internal URLs at 106 and Links at
    // 129, which is 60 + 3 * 23.
    EXPECT_PRED2(near, words["Links:"].yMin, 60 + 3 * 23);
    // Header centred on 793 units, page text ending 20 units from the right edge.
    EXPECT_PRED2(near, (words["HEAD"].xMin + words["HEAD"].xMax) / 2, 793 / 2.0);
    EXPECT_PRED2(near, words["HEAD"].yMin, 20);
    // The later "1" of the counter must end at 773, which is 20 units from the right edge.
    EXPECT_PRED2(near, words["1"].xMax, 793 - 20);
    // Footer centred, its box ending 20 units above the bottom of the 1123-unit page.
    EXPECT_PRED2(near, (words["FOOT"].xMin + words["FOOT"].xMax) / 2, 793 / 2.0);
    // The bottom of the footer box must lie between 1098 and 1104, so at most one unit below 1103.
    EXPECT_LT(words["FOOT"].yMax, 1123 - 20 + tolerance);
    EXPECT_GT(words["FOOT"].yMax, 1123 - 20 - 5);
}

TEST_F(ReportPdf, BoldReportFontMeasuresBoldButDrawsLinesRegular)
{
    options.header = "A HEADER OF SOME LENGTH";
    options.font.name = "DejaVu Sans";
    options.font.style = ReportBold;
    const QString file = path("bold.pdf");
    ASSERT_TRUE(ExportPdfReport(file, Data(), options, ""));

    // pdffonts lists one font per line with the name first, so the patterns below anchor the name
    // at a line start.
    QProcess fonts;
    fonts.start("pdffonts", {file});
    ASSERT_TRUE(fonts.waitForFinished(60000));
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(
        list.contains(QRegularExpression("^DejaVuSans-Bold ", QRegularExpression::MultilineOption)))
        << "the start URL heading";
    EXPECT_TRUE(
        list.contains(QRegularExpression("^DejaVuSans ", QRegularExpression::MultilineOption)))
        << "the other lines and the header are regular";

    // Centred by its bold width, the regular header sits left of the middle.
    const QHash<QString, Word> words = FirstPageWords(file);
    ASSERT_TRUE(words.contains("HEADER") && words.contains("LENGTH"));
    // The header spans from "A" to "LENGTH"; its centre must sit more than two units left of
    // 396.5, as it does when its start comes from a width wider than the drawn text.
    EXPECT_LT((words["A"].xMin + words["LENGTH"].xMax) / 2, 793 / 2.0 - 2);
}

TEST_F(ReportPdf, UnwritableFileIsAnError)
{
    QString error;
    // The target's parent folders do not exist, so the export must fail and fill in the error.
    EXPECT_FALSE(ExportPdfReport(path("missing/dir/report.pdf"), Data(), options, "", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ReportPdf, HostileTextIsWrittenWithoutHarm)
{
    ReportData data = Data();
    // One character outside the Basic Multilingual Plane, held in QString as a surrogate pair.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString longTitle;
    for (int i = 0; i < 10000; ++i)
        longTitle += QChar(u'a' + i % 26);
    // The lines hold control characters, an unpaired surrogate, 200 four-byte characters and a
    // 10000-letter word with no spaces.
    data.auditLines = {QString("nul") + QChar(0) + "tab\tcr\rlf\nend",
                       "lone " + QString(QChar(0xD800)), smile.repeated(200),
                       "Title is very long (10000 chars) (" + longTitle + ")"};
    data.anchors = {QString(QChar(0xDC00)), "\t", "x;\"y\""};
    const QString file = path("hostile.pdf");
    PdfReport report;
    ASSERT_TRUE(report.PdfOlustur(false, file, "h", "AuditAnchors", "f", data, options.font));
    QString error;
    ASSERT_TRUE(report.PdfOlustur(true, file, "h", "AuditAnchors", "f", data, options.font, &error))
        << error.toStdString();
    // Read with no options, so lines come in pdftotext's plain reading order.
    const std::vector<QStringList> pages = PdfPages(file, {});
    // The page total laid out by the counting run must equal the number of pages written.
    ASSERT_EQ(int(pages.size()), report.pageTotal());
    QString text;
    for (const QStringList &lines : pages)
        text += lines.join(u'\n') + u'\n';
    // The title repeats a to z, and its first 40 letters must appear unbroken on one line.
    EXPECT_TRUE(text.contains(longTitle.left(40))) << "the wrapped title starts on its own line";
    EXPECT_TRUE(text.contains("x;\"y\""));
    EXPECT_TRUE(text.contains("Page " + QString::number(report.pageTotal()) + " of " +
                              QString::number(report.pageTotal())));
}

TEST_F(ReportPdf, ThousandPagesCarryTheirNumberAndTheTotal)
{
    ReportData data = Data();
    // 44 lines fit a page at 10 points; the first page holds the heading block, 11 lines plus
    // the section heading, so 32 bullets, and every further page 44.
    const int bullets = 32 + 998 * 44 + 10;
    for (int i = 0; i < bullets; ++i)
        data.auditLines << QStringLiteral("Bad status code (404) URL: http://a.com/p%1").arg(i);
    data.anchors = {"Home", "  ", "Contact us"};
    const QString file = path("big.pdf");
    QString error;
    ASSERT_TRUE(ExportPdfReport(file, data, options, "AuditAnchors", &error))
        << error.toStdString();

    const std::vector<QStringList> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1000u);
    // The index of the next expected bullet across all pages, so a lost, repeated or reordered
    // line breaks the suffix check.
    int next = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const QStringList &lines = pages[p];
        ASSERT_GE(lines.size(), 2);
        ASSERT_TRUE(lines.first().endsWith(ReportPageText(int(p) + 1, 1000)))
            << lines.first().toStdString();
        ASSERT_EQ(lines.last(), "https://example.org/");
        // Skips the page's first and last lines (header and footer) and any line not starting with
        // a bullet and "Bad", such as section headings.
        for (const QString &line : lines.mid(1, lines.size() - 2)) {
            if (!line.startsWith(QStringLiteral("\u2022 Bad")))
                continue;
            ASSERT_TRUE(line.endsWith(QStringLiteral("/p%1").arg(next))) << line.toStdString();
            ++next;
        }
    }
    EXPECT_EQ(next, bullets) << "every audit line, in order";
    // After the header line, the start URL and eight summary lines, index 10 is the section
    // heading.
    EXPECT_EQ(pages[0][10], "SEO Audit");
    // These are the four lines before the footer: the last bullet, the Anchors heading and two
    // anchors, so the whitespace-only anchor must not appear.
    EXPECT_EQ(pages.back().mid(pages.back().size() - 5, 4),
              QStringList({"\u2022 Bad status code (404) URL: http://a.com/p" +
                               QString::number(bullets - 1),
                           "Anchors", "\u2022 Home", "\u2022 Contact us"}));
}
