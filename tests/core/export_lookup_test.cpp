/*
 * Checks the per-page table and the caption-with-URL exports, which join in-memory lists with rows
 * served by an ExportLookup, here the FakeExportLookup. FirstLine cuts stored multi-line text at
 * its first CR LF. Text lengths count UTF-16 code units. A failed look-up leaves empty cells and
 * adds one error string. The file suffix chooses between the table, the plain list and no file.
 * With-URLs lines repeat a caption once for each matching page.
 */
#include "export/internal_urls_export.h"
#include "export/with_urls_export.h"
#include "export_test_support.h"

#include <gtest/gtest.h>

using namespace pw;

// Only the two-character CR LF pair cuts; a lone LF or CR is kept. A leading CR LF gives an empty
// first line.
TEST(FirstLine, CutsAtTheFirstCrLfPairOnly)
{
    EXPECT_EQ(FirstLine("one\r\ntwo\r\nthree"), "one");
    EXPECT_EQ(FirstLine("one\ntwo"), "one\ntwo");
    EXPECT_EQ(FirstLine("one\rtwo"), "one\rtwo");
    EXPECT_EQ(FirstLine("\r\nlater"), "");
    EXPECT_EQ(FirstLine(""), "");
}

TEST(InternalUrlsExport, TableJoinsPagesWithTheirFirstStoreRow)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Page arguments are URL, URL_Length, Depth, Status_Code, Load_Time and Word_Count. A word
    // count of -1, the default, is written as an empty cell; 0 is written as "0".
    const std::vector<TInternalUrl> pages = {
        Page("http://a.com/", "6", 0, "200", "0,4", 512),
        Page("http://a.com/q", "7", 1),
        Page("http://a.com/bad", "9", 3, "-1", "1.0", 0),
    };
    FakeExportLookup lookup;
    // Only the first line of the description and of the H1 is exported, with its length: "First
    // H1" gives 8.
    lookup.pages["http://a.com/"] = {"Tom; \"Jerry\" " + emoji, "Desc\r\nsecond",
                                     "First H1\r\nSecond H1 longer"};
    lookup.failing.insert("http://a.com/bad");

    // An upper-case ".CSV" still gives the table. The title contains ';', so under ';' it is
    // quoted and its inner quotes are doubled.
    const ExportOutcome out = InternalUrlsExport("pages.CSV", pages, lookup, u';');
    ASSERT_TRUE(out.bytes);
    // The file ends with CR LF, so splitting leaves a trailing empty string, hence five entries.
    const QStringList lines = QString::fromUtf8(out.bytes->mid(3)).split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "URL;URL_Length;Depth;Status_Code;Load_Time;Word_Count;Title;"
                        "Title_Length;Description;Description_Length;H1;H1_Length");
    // The title is 13 code units plus two for the character above U+FFFF.
    EXPECT_EQ(lines[1], "http://a.com/;6;0;200;0,4;512;\"Tom; \"\"Jerry\"\" " + emoji +
                            "\";15;Desc;4;First H1;8");
    // The fake has no row for this URL: the text cells are empty with lengths 0, and no error is
    // added.
    EXPECT_EQ(lines[2], "http://a.com/q;7;1;;;;;0;;0;;0") << "a page not fetched yet";
    // Here the look-up fails: the cells are the same as for a missing row, but the error list
    // gains the message.
    EXPECT_EQ(lines[3], "http://a.com/bad;9;3;-1;1.0;0;;0;;0;;0") << "its look-up failed";
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(out.errors, QStringList({"Exception raised with message: database disk image is "
                                       "malformed"}));
}

TEST(InternalUrlsExport, ExtensionChoosesTableListOrNothing)
{
    const std::vector<TInternalUrl> pages = {Page("http://a.com/")};
    FakeExportLookup lookup;
    const ExportOutcome plain = InternalUrlsExport("urls.TXT", pages, lookup, u',');
    ASSERT_TRUE(plain.bytes);
    EXPECT_EQ(*plain.bytes, "\xEF\xBB\xBFhttp://a.com/\r\n");
    // The fake counts every look-up, so zero calls shows the plain list reads nothing but the page
    // list.
    EXPECT_EQ(lookup.calls, 0) << "the plain list needs no store";
    // Names other than .csv or .txt give no bytes, unlike LinksExport, where any other name gets
    // the plain list.
    for (const char *name : {"urls.dat", "urls", "urls.csv.bak", "urls.xml"})
        EXPECT_FALSE(InternalUrlsExport(name, pages, lookup, u',').bytes) << name;
}

TEST(WithUrlsExport, OneLinePerPageBehindEachCaption)
{
    // The not-checked caption yields no lines. "Broken" yields no lines and adds one error. The
    // blank "  " URL under the first caption is skipped.
    const GroupedList titles = {
        {"Home, sweet", "2"}, {NotCheckedYetText(), "5"}, {"Broken", "1"}, {"Lonely", "1"}};
    FakeExportLookup lookup;
    lookup.byTitle["Home, sweet"] = {"http://a.com/1", "  ", "http://a.com/2"};
    lookup.byTitle["Lonely"] = {"http://a.com/3"};
    lookup.failing.insert("Broken");

    QStringList errors;
    // Each caption is repeated once for each of its URLs; "Home, sweet" is quoted because it holds
    // ','.
    EXPECT_EQ(TitlesWithUrlsLines(titles, lookup, u',', &errors),
              QStringList({"Title,Count,URL", "\"Home, sweet\",2,http://a.com/1",
                           "\"Home, sweet\",2,http://a.com/2", "Lonely,1,http://a.com/3"}));
    EXPECT_EQ(errors.size(), 1);

    lookup.byDescription["D"] = {"http://a.com/1"};
    // The outcome form includes the byte order mark and ends every line with CR LF.
    const ExportOutcome out = DescriptionsWithUrlsExport({{"D", "1"}}, lookup, u';');
    ASSERT_TRUE(out.bytes);
    EXPECT_EQ(*out.bytes, "\xEF\xBB\xBF"
                          "Description;Count;URL\r\nD;1;http://a.com/1\r\n");
}
