#pragma once

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

// Canvas of an A4 page at 96 units per inch with no margins.
inline constexpr int ReportPageWidth = 793;
inline constexpr int ReportPageHeight = 1123;
// Where content starts and ends, and where header and footer sit.
inline constexpr int ReportContentX = 50;
inline constexpr int ReportContentTop = 60;
inline constexpr int ReportContentBottomGap = 60;
inline constexpr int ReportHeaderMargin = 20;

// The largest number of letters "A" whose drawn width does not exceed the width; 0 when not even
// one fits, or when a million still fit.
int EnFazlaKacKarakter(int width, const QFontMetrics &metrics);

// Distance between two content lines: 10 + the character height of the drawing font.
int ReportLineStep(int fontPixelHeight);

struct PlacedLine {
    int page = 1; // from 1
    int y = 0;    // top of the line
    QString text; // without the heading mark
    bool bold = false;
};

struct ReportLayout {
    std::vector<PlacedLine> lines;
    int pageCount = 1;
};

// Places the content lines from y = 60 on page 1: a new page starts when the next line's y is
// pageHeight - 60 or more, and an empty line that would open a page is dropped.
ReportLayout LayOutReport(const QStringList &contentLines, int lineStep,
                          int pageHeight = ReportPageHeight);

// "Page 1 of N" on the first page, "Page P of N" on the others.
QString ReportPageText(int page, int total);

// The locale's short date and long time, as the header's left text.
QString ReportDateTimeText(const QDateTime &when, const QLocale &locale);

} // namespace pw
