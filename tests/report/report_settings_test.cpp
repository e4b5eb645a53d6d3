/*
 * Tests reading and writing report options through Settings on an INI file made by WriteIni. One
 * test checks the defaults for an empty section and the fallbacks for values that cannot be read.
 * The other writes a header, a footer and a font, and reads them back through a second Settings
 * object. It then checks that an override is seen by the next ReadReportOptions.
 */
#include "report_settings.h"
#include "settings/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

QString WriteIni(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath("settings.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Writes a UTF-8 byte order mark and the [Settings] section line, with CRLF endings, before
    // the given keys.
    file.write("\xEF\xBB\xBF[Settings]\r\n" + body);
    return path;
}

} // namespace

TEST(ReportSettings, DefaultsForMissingKeysAndUnreadableNumbers)
{
    QTemporaryDir dir;
    const ReportOptions defaults = ReadReportOptions(Settings(WriteIni(dir, ""), true));
    EXPECT_EQ(defaults.header, "Brenlow Pagewarden");
    EXPECT_EQ(defaults.footer, "http://www.brenlow.com/");
    EXPECT_EQ(defaults.font.name, "Consolas");
    EXPECT_EQ(defaults.font.size, 10);
    EXPECT_EQ(defaults.font.color, -16777208);
    EXPECT_EQ(defaults.font.charSet, 1);
    EXPECT_EQ(defaults.font.style, 0);

    const ReportOptions odd = ReadReportOptions(
        Settings(WriteIni(dir, "ReportHeader=\r\nReportFontSize=big\r\nReportFontColor=255\r\n"
                               "ReportFontStyle=3\r\nReportFontName=Missing Face\r\n"),
                 true));
    EXPECT_EQ(odd.header, "") << "an emptied header stays empty";
    // "big" is not a number, so the size falls back to the default 10.
    EXPECT_EQ(odd.font.size, 10);
    EXPECT_EQ(odd.font.color, 255);
    // The stored 3 must read as bold and italic together.
    EXPECT_EQ(odd.font.style, ReportBold | ReportItalic);
    EXPECT_EQ(odd.font.name, "Missing Face") << "the chosen name is kept, installed or not";
}

TEST(ReportSettings, ChangesPersistAndOverridesApplyForOneRun)
{
    QTemporaryDir dir;
    const QString path = WriteIni(dir, "");
    {
        Settings settings(path);
        WriteReportHeader(settings, "Audit of example.org");
        WriteReportFooter(settings, "Page footer; \"quoted\"");
        ReportFontSettings font;
        font.name = "DejaVu Serif";
        font.size = 12;
        font.color = 0x00112233;
        font.charSet = 162;
        font.style = ReportUnderline;
        WriteReportFont(settings, font);
    }
    Settings reread(path, true);
    const ReportOptions options = ReadReportOptions(reread);
    EXPECT_EQ(options.header, "Audit of example.org");
    EXPECT_EQ(options.footer, "Page footer; \"quoted\"");
    EXPECT_EQ(options.font.name, "DejaVu Serif");
    EXPECT_EQ(options.font.size, 12);
    EXPECT_EQ(options.font.color, 0x00112233);
    EXPECT_EQ(options.font.charSet, 162);
    EXPECT_EQ(options.font.style, ReportUnderline);

    reread.setOverride("ReportHeader", "From the command line");
    // An override set on the reader wins over the stored header in the next read.
    EXPECT_EQ(ReadReportOptions(reread).header, "From the command line");
}
