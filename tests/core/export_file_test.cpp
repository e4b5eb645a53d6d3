/*
 * These tests check the export helpers: CSV quoting of fields, header and line joining, choosing
 * the list separator from a locale, and the exact bytes of a text file. They also check the
 * lower-case extension of a path and writing a file that replaces any earlier one. Each case pins
 * an exact string or byte sequence.
 */
#include "export/export_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

TEST(CsvField, QuotesOnlyForSeparatorOrDoubleQuote)
{
    struct Case {
        QString value;
        QChar separator;
        QString expected;
    };
    // A field is quoted only when it holds the current separator or a double quote, and inner
    // quotes are doubled: say "hi" becomes "say ""hi""". CR, LF, tab and NUL pass through
    // unchanged.
    const Case cases[] = {
        {"Tom; Jerry", u';', "\"Tom; Jerry\""},
        {"Tom; Jerry", u',', "Tom; Jerry"},
        {"a,b", u',', "\"a,b\""},
        {"say \"hi\"", u';', "\"say \"\"hi\"\"\""},
        {"\"", u',', "\"\"\"\""},
        {"two\r\nlines\ttab", u',', "two\r\nlines\ttab"},
        {QString("nul") + QChar(0) + "x", u',', QString("nul") + QChar(0) + "x"},
        {"", u',', ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvField(c.value, c.separator), c.expected) << c.value.toStdString();
}

TEST(CsvLine, HeaderIsNeverQuotedButFieldsAre)
{
    // The header is joined without quoting, so "a;b" reads as two names there. CsvLine quotes it,
    // and an empty last field leaves a trailing separator.
    EXPECT_EQ(CsvHeader({"a;b", "c"}, u';'), "a;b;c");
    EXPECT_EQ(CsvLine({"a;b", "c", ""}, u';'), "\"a;b\";c;");
}

TEST(ListSeparatorFor, FollowsTheDecimalSeparator)
{
    // Locales that use a decimal comma get ';', and the others get ','.
    EXPECT_EQ(ListSeparatorFor(QLocale(QLocale::German, QLocale::Germany)), QChar(u';'));
    EXPECT_EQ(ListSeparatorFor(QLocale(QLocale::French, QLocale::France)), QChar(u';'));
    EXPECT_EQ(ListSeparatorFor(QLocale(QLocale::English, QLocale::UnitedStates)), QChar(u','));
    EXPECT_EQ(ListSeparatorFor(QLocale::c()), QChar(u','));
}

TEST(TextFileBytes, BomUtf8AndCrLfAfterEveryLine)
{
    // Even with no lines the output holds the three-byte BOM. Every line, empty ones included,
    // ends in CR LF.
    EXPECT_EQ(TextFileBytes({}), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(TextFileBytes({"a", "", "\u00e9"}), QByteArray("\xEF\xBB\xBF"
                                                             "a\r\n\r\n\xC3\xA9\r\n"));
    // A character above U+FFFF is one four-byte sequence, not two encoded surrogates.
    EXPECT_EQ(TextFileBytes({QString::fromUtf8("\xF0\x9F\x98\x80")}),
              QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n"));
}

TEST(LowerExtension, TakesTheLastDotOfTheLastSegment)
{
    const std::pair<QString, QString> cases[] = {
        {"out.CSV", ".csv"},
        {"a.b.txt", ".txt"},
        {"noext", ""},
        {"dir.d/noext", ""},
        {"/tmp/x/report.Html", ".html"},
        {"trailing.", "."},
    };
    // The text after the last dot of the file name is lower-cased and keeps its dot. A dot in a
    // directory name does not count, and a trailing dot gives ".".
    for (const auto &[name, ext] : cases)
        EXPECT_EQ(LowerExtension(name), ext) << name.toStdString();
}

TEST(WriteExportFile, ReplacesTheFileAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QString error;
    ASSERT_TRUE(WriteExportFile(path, "first longer text", &error)) << error.toStdString();
    // The shorter second write must leave none of the first file's bytes behind.
    ASSERT_TRUE(WriteExportFile(path, "second", &error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");

    // Missing parent directories make the write return false with a message.
    EXPECT_FALSE(WriteExportFile(dir.filePath("missing/dir/out.csv"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
