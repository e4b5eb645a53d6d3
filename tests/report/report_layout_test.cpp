/*
 * Tests the page geometry and font helpers of the report. LayOutReport places lines on numbered
 * pages from a top y of 60 at a fixed step, turns five-bar lines into bold headings and drops an
 * empty line that falls on a page break. Further tests cover the page caption, pixel heights at 96
 * per inch, how many letters fit a width, the fallback to an installed monospace face, colour
 * settings and the date-time text. Metrics are taken on a small image set to the canvas
 * resolution.
 */
#include "report_font.h"
#include "report_layout.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <climits>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

// A 96-per-inch device, like the report's canvas.
QImage Canvas()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// Lines "0", "1" and so on, so each laid-out line can be traced to its index.
QStringList Numbered(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::number(i);
    return lines;
}

} // namespace

TEST(LayOutReport, FortyFourLinesOfTenPointsPerPage)
{
    const int step = ReportLineStep(ReportFontPixelHeight(10));
    ASSERT_EQ(step, 23);
    const ReportLayout layout = LayOutReport(Numbered(89), step);
    EXPECT_EQ(layout.pageCount, 3);
    ASSERT_EQ(layout.lines.size(), 89u);
    EXPECT_EQ(layout.lines[0].y, 60);
    EXPECT_EQ(layout.lines[43].page, 1);
    EXPECT_EQ(layout.lines[43].y, 60 + 43 * 23); // 1049, the last y below 1123 - 60
    EXPECT_EQ(layout.lines[44].page, 2);
    EXPECT_EQ(layout.lines[44].y, 60);
    EXPECT_EQ(layout.lines[88].page, 3);
}

TEST(LayOutReport, EmptyLineOnAPageBreakIsDropped)
{
    QStringList lines = Numbered(44);
    // The empty line lands exactly at the top of page 2, so it is dropped and the heading takes y
    // 60, with its bars stripped and marked bold.
    lines << ""
          << "|||||Heading"
          << "after";
    const ReportLayout layout = LayOutReport(lines, 23);
    ASSERT_EQ(layout.lines.size(), 46u);
    EXPECT_EQ(layout.lines[44].page, 2);
    EXPECT_EQ(layout.lines[44].y, 60);
    EXPECT_EQ(layout.lines[44].text, "Heading");
    EXPECT_TRUE(layout.lines[44].bold);
    EXPECT_FALSE(layout.lines[45].bold);
    EXPECT_EQ(layout.lines[45].y, 83);

    // A final empty line on the break still opens the page it would have started.
    const ReportLayout trailing = LayOutReport(Numbered(44) << "", 23);
    // The dropped line adds no entry but still makes a second page.
    EXPECT_EQ(trailing.lines.size(), 44u);
    EXPECT_EQ(trailing.pageCount, 2);
}

TEST(ReportPageText, NamesPageAndTotal)
{
    // Numbers are written without digit grouping.
    EXPECT_EQ(ReportPageText(1, 3), "Page 1 of 3");
    EXPECT_EQ(ReportPageText(12, 1000), "Page 12 of 1000");
}

TEST(ReportFontPixelHeight, PointsAtNinetySixPerInchRounded)
{
    // Pixels are points times 96/72, rounded: 11 gives 14.67, which becomes 15. A zero or negative
    // size falls back to the 10-point height of 13, and a huge size is capped at 4000.
    const std::pair<int, int> cases[] = {{10, 13}, {9, 12},  {11, 15},       {12, 16},
                                         {0, 13},  {-5, 13}, {INT_MAX, 4000}};
    for (const auto &[points, pixels] : cases)
        EXPECT_EQ(ReportFontPixelHeight(points), pixels) << points;
}

TEST(EnFazlaKacKarakter, CountsLettersThatFitTheWidth)
{
    const QImage canvas = Canvas();
    ReportFontSettings settings;
    const QFontMetrics regular(ReportMeasuringFont(settings), &canvas);
    // EnFazlaKacKarakter must give the largest count of "A" whose advance still fits 693 pixels,
    // and one more letter must overflow. A bigger font fits fewer.
    const int max = EnFazlaKacKarakter(693, regular);
    ASSERT_GT(max, 10);
    EXPECT_LE(regular.horizontalAdvance(QString(max, u'A')), 693);
    EXPECT_GT(regular.horizontalAdvance(QString(max + 1, u'A')), 693);

    settings.size = 20;
    EXPECT_LT(EnFazlaKacKarakter(693, QFontMetrics(ReportMeasuringFont(settings), &canvas)), max);

    EXPECT_EQ(EnFazlaKacKarakter(0, regular), 0) << "not even one letter fits";
    EXPECT_EQ(EnFazlaKacKarakter(INT_MAX, regular), 0) << "a million letters still fit";
}

TEST(ReportFace, MissingFaceFallsBackToAnInstalledMonospaceFace)
{
    // The fallback can only be seen when the requested face is missing, so the test is skipped
    // otherwise.
    if (QFontDatabase::hasFamily("Consolas"))
        GTEST_SKIP() << "Consolas is installed here";
    const QString face = ReportFace("Consolas");
    EXPECT_TRUE(QFontDatabase::hasFamily(face)) << face.toStdString();
    EXPECT_TRUE(QFontDatabase::isFixedPitch(face)) << face.toStdString();
    // Default settings measure with the same fallback face.
    EXPECT_EQ(ReportMeasuringFont({}).family(), face);
    EXPECT_EQ(ReportFace("DejaVu Sans"), "DejaVu Sans") << "an installed face is kept";
}

TEST(ReportFontColor, RgbAndSystemColours)
{
    // A non-negative setting holds red in the low byte, then green, then blue: 0x00FF8000 gives
    // red 0, green 0x80 = 128 and blue 0xFF = 255. ReportFontColorSetting packs a colour back the
    // same way.
    EXPECT_EQ(ReportFontColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(ReportFontColor(0x00FF8000), QColor(0, 128, 255));
    // This negative setting is resolved through the application palette, here to the window-text
    // colour.
    EXPECT_EQ(ReportFontColor(-16777208), QGuiApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(ReportFontColorSetting(QColor(0, 128, 255)), 0x00FF8000);

    QFont chosen("DejaVu Serif");
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    // The family and point size are copied, bold and underline become style flags joined with |,
    // and the colour and the passed character set are stored as given.
    const ReportFontSettings s = ReportFontSettingsFrom(chosen, QColor(1, 2, 3), 162);
    EXPECT_EQ(s.name, "DejaVu Serif");
    EXPECT_EQ(s.size, 14);
    EXPECT_EQ(s.style, ReportBold | ReportUnderline);
    EXPECT_EQ(s.charSet, 162);
    EXPECT_EQ(ReportFontColor(s.color), QColor(1, 2, 3));
}

TEST(ReportDateTimeText, ShortDateAndLongTimeWithoutZone)
{
    // The date takes the locale's short form with a two-digit year, and the time keeps its
    // seconds.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(ReportDateTimeText(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              "3/5/24 2:07:09 PM");
    EXPECT_EQ(ReportDateTimeText(when, QLocale(QLocale::German, QLocale::Germany)),
              "05.03.24 14:07:09");
}
