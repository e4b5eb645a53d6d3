#pragma once

#include "model/result_snapshot.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// A content line that starts with this mark is a heading: drawn bold, without the mark.
inline QString HeadingMark()
{
    return QStringLiteral("|||||");
}
// Prefix of every audit and anchor line.
inline QString ReportBullet()
{
    return QStringLiteral("\u2022 ");
}

// What the report shows, as the window holds it at the moment of the export.
struct ReportData {
    QString startUrl;                // the URL box
    std::vector<SummaryRow> summary; // the eight summary rows, keys as shown
    QStringList auditLines;          // plain text of every line of the audit pane
    QStringList anchors;             // captions of the Anchors list in display order
    QString auditHeading = QStringLiteral("SEO Audit"); // shown translated
    QString anchorsHeading = QStringLiteral("Anchors");
};

struct ReportSections {
    bool audit = true;
    bool anchors = true;
};

// The report's data from a refresh: the summary rows (English keys; a front end that shows
// translated keys passes its own), the Anchors list and the audit pane's lines as given (the
// window's pane holds "No issues have been found." after a crawl without findings).
ReportData ReportDataFrom(const QString &startUrl, const ResultSnapshot &snapshot,
                          const QStringList &auditLines);

// ReportDataFrom with the summary keys and the two headings in the interface language: the
// report as both front ends write it.
ReportData TranslatedReportData(const QString &startUrl, const ResultSnapshot &snapshot,
                                const QStringList &auditLines);

// The parameter text with both sections, as the report window builds it when both are checked.
QString BothReportSections();

// The sections a parameter text asks for: "Audit" and "Anchors" where it contains those words.
ReportSections ReportSectionsFromParameter(const QString &parameter);

// Splits the text into lines at CR, LF or CR LF; a break at the very end starts no further line.
QStringList SplitTextLines(const QString &text);

// The wrapping rule: every line longer than maxChars keeps its first maxChars characters, or
// fewer, up to and including the last blank among them, and the rest becomes the next line. A
// cut never separates the two halves of a character above U+FFFF. Nothing when maxChars < 1.
QStringList WrapLines(const QString &text, int maxChars);
// The wrapped lines joined with CR LF.
QString WrapText(const QString &text, int maxChars);

// The report's content lines in order: the start URL as a heading, an empty line, the summary
// rows, an empty line, then the sections asked for. Bullet lines longer than maxChars are
// wrapped into further lines without bullet or indent.
QStringList ReportContentLines(const ReportData &data, const ReportSections &sections,
                               int maxChars);

} // namespace pw
