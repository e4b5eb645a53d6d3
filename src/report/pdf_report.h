#pragma once

#include "report_content.h"
#include "report_font.h"
#include "report_layout.h"

#include <QDateTime>
#include <QString>

namespace pw
{

// The header and footer texts and the font of a report, from the settings keys "ReportHeader",
// "ReportFooter" and the five font keys.
struct ReportOptions {
    QString header = QStringLiteral("Brenlow Pagewarden");
    QString footer = QStringLiteral("http://www.brenlow.com/"); // the maker's web address
    ReportFontSettings font;
};

// Lays out and writes the PDF report. The page total of the last run is kept, because the
// header of every page names it: a counting run (save = false) followed by a saving run prints
// the right total.
class PdfReport
{
  public:
    // One run. With save = false the report is only laid out and its page count kept; with
    // save = true it is also written to fileName in one piece. Returns false with the system's
    // error text when the file cannot be written.
    bool PdfOlustur(bool save, const QString &fileName, const QString &header,
                    const QString &parameter, const QString &footer, const ReportData &data,
                    const ReportFontSettings &font, QString *error = nullptr);

    // The page count of the last run; 0 before the first.
    int pageTotal() const { return m_pageTotal; }

    // Fixes the time the header shows (an invalid time means the moment of the run).
    void setExportTime(const QDateTime &when) { m_exportTime = when; }

  private:
    int m_pageTotal = 0;
    QDateTime m_exportTime;
};

// "Export": the counting run, then the saving run with both sections as the parameter says.
bool ExportPdfReport(const QString &fileName, const ReportData &data, const ReportOptions &options,
                     const QString &parameter, QString *error = nullptr);

} // namespace pw
