/*
 * Writes the report as an A4 PDF through Qt's PDF writer. PdfOlustur measures how many characters
 * fit across a page, builds the content lines, lays them out into pages and stores the page count
 * in the object; only a saving run goes on to paint them. Each page header prints the total stored
 * by the previous run, so ExportPdfReport makes a counting run and then a saving run on one
 * object. Saving goes through a QSaveFile, so the target file is replaced only when drawing and
 * commit both succeed.
 */
#include "pdf_report.h"

#include "version.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

namespace pw
{
namespace
{

void SetUpDocument(QPdfWriter &writer)
{
    // Resolution 96 and no margins make the canvas the whole A4 page, 793 x 1123 units.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(companyName() + QStringLiteral(" - ") + productName());
    writer.setTitle(QString());
}

// Draws one page's header, footer and content lines. Widths and heights come from the
// measuring font; the text is drawn in the regular face, bold only for headings.
class PageDrawer
{
  public:
    // The metrics are held by reference, so they must outlive the drawer; Draw declares its
    // metrics object before the drawer.
    PageDrawer(QPainter &painter, const ReportFontSettings &font, const QFontMetrics &measure,
               const QString &date, const QString &header, const QString &footer)
        : m_painter(painter), m_measure(measure), m_regular(ReportDrawingFont(font, false)),
          m_bold(ReportDrawingFont(font, true)), m_date(date), m_header(header), m_footer(footer)
    {
        m_painter.setPen(ReportFontColor(font.color));
        m_painter.setBackgroundMode(Qt::TransparentMode);
    }

    // The date sits at the left margin, the header is centred, the page text is right-aligned
    // against the right margin, and the footer is centred above the bottom margin. All of these
    // positions come from the measuring font's widths.
    void headerAndFooter(int page, int total)
    {
        const int w = ReportPageWidth;
        const int top = ReportHeaderMargin;
        const QString pageText = ReportPageText(page, total);
        draw(ReportHeaderMargin, top, m_date, false);
        draw((w - m_measure.horizontalAdvance(m_header)) / 2, top, m_header, false);
        draw(w - ReportHeaderMargin - m_measure.horizontalAdvance(pageText), top, pageText, false);
        draw((w - m_measure.horizontalAdvance(m_footer)) / 2,
             ReportPageHeight - m_measure.height() - ReportHeaderMargin, m_footer, false);
    }

    // Text with its top-left corner at (x, y).
    void draw(int x, int y, const QString &text, bool bold)
    {
        const QFont &font = bold ? m_bold : m_regular;
        m_painter.setFont(font);
        // drawText takes a baseline, so the ascent of the font just set is added to turn the top y
        // into that baseline.
        m_painter.drawText(x, y + QFontMetrics(font, m_painter.device()).ascent(), text);
    }

  private:
    QPainter &m_painter;
    const QFontMetrics &m_measure;
    QFont m_regular;
    QFont m_bold;
    QString m_date;
    QString m_header;
    QString m_footer;
};

// Returns false when the painter cannot start on the writer; otherwise returns the result of
// ending the painter.
bool Draw(QPdfWriter &writer, const ReportLayout &layout, int total, const ReportFontSettings &font,
          const QString &date, const QString &header, const QString &footer)
{
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QFontMetrics measure(ReportMeasuringFont(font), &writer);
    PageDrawer drawer(painter, font, measure, date, header, footer);
    // Page 1 gets its header before any line, because the loop adds headers only when it moves to
    // a new page.
    drawer.headerAndFooter(1, total);
    int page = 1;
    for (const PlacedLine &line : layout.lines) {
        // This is a loop rather than a single step, so pages that the layout left without lines
        // still get a new page and a header, and page numbers stay in step with the layout's
        // numbers.
        while (page < line.page) {
            writer.newPage();
            drawer.headerAndFooter(++page, total);
        }
        drawer.draw(ReportContentX, line.y, line.text, line.bold);
    }
    // Pages that hold no line (an empty line that opened a page was dropped).
    while (page < layout.pageCount) {
        writer.newPage();
        drawer.headerAndFooter(++page, total);
    }
    return painter.end();
}

} // namespace

bool PdfReport::PdfOlustur(bool save, const QString &fileName, const QString &header,
                           const QString &parameter, const QString &footer, const ReportData &data,
                           const ReportFontSettings &font, QString *error)
{
    // An invalid m_exportTime, which is the default, means the time of this run.
    const QDateTime now = m_exportTime.isValid() ? m_exportTime : QDateTime::currentDateTime();
    const QString date = ReportDateTimeText(now, QLocale());

    // The unique_ptr owns the device, and file only aliases it when saving. On a counting run file
    // stays null, and that run returns before file is used.
    std::unique_ptr<QIODevice> device;
    QSaveFile *file = nullptr;
    if (save) {
        device = std::make_unique<QSaveFile>(fileName);
        file = static_cast<QSaveFile *>(device.get());
    } else {
        device = std::make_unique<QBuffer>();
    }
    if (!device->open(QIODevice::WriteOnly)) {
        if (error)
            *error = device->errorString();
        return false;
    }
    QPdfWriter writer(device.get());
    SetUpDocument(writer);

    const QFontMetrics measure(ReportMeasuringFont(font), &writer);
    // The line length is the largest count of letter 'A' whose measured width fits in the page
    // width less 100 units, or 0 when not even one fits. It is measured with the styled measuring
    // font.
    const int maxChars = EnFazlaKacKarakter(ReportPageWidth - 100, measure);
    const QStringList lines =
        ReportContentLines(data, ReportSectionsFromParameter(parameter), maxChars);
    const ReportLayout layout =
        LayOutReport(lines, ReportLineStep(ReportFontPixelHeight(font.size)));
    // The total is read before it is overwritten, so a saving run prints the count from the
    // previous run, which is 0 on a fresh object.
    const int total = m_pageTotal;
    m_pageTotal = layout.pageCount;
    // A counting run ends here; the buffer and the writer are discarded without anything being
    // drawn.
    if (!save)
        return true;

    if (!Draw(writer, layout, total, font, date, header, footer)) {
        if (error)
            *error = QStringLiteral("The PDF document could not be written.");
        // cancelWriting discards the temporary output, so any existing file at fileName is left as
        // it was.
        file->cancelWriting();
        return false;
    }
    // commit puts the written output in place of the target file; if it fails, its error text is
    // passed on.
    if (!file->commit()) {
        if (error)
            *error = file->errorString();
        return false;
    }
    return true;
}

bool ExportPdfReport(const QString &fileName, const ReportData &data, const ReportOptions &options,
                     const QString &parameter, QString *error)
{
    PdfReport report;
    // The first call takes no error pointer and its result is not used; it only sets the page
    // total that the second call prints.
    report.PdfOlustur(false, fileName, options.header, parameter, options.footer, data,
                      options.font);
    return report.PdfOlustur(true, fileName, options.header, parameter, options.footer, data,
                             options.font, error);
}

} // namespace pw
