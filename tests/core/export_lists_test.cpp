/*
 * Checks that each list export yields a CSV form and a plain form. A CSV field is quoted when it
 * holds the separator or a double quote, while CR, LF and tab stay raw. The form is chosen by a
 * case-insensitive ".csv" suffix. The tests also cover how export-kind names are parsed, and how
 * BuildExport sends each kind to its own list in a ResultSnapshot and to the look-up.
 */
#include "export/export_kind.h"
#include "export/list_export.h"
#include "export_test_support.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

// The three-byte UTF-8 byte order mark that the expected file bytes begin with; other tests drop
// it with mid(3).
const QByteArray Bom("\xEF\xBB\xBF");

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

TEST(LinksExport, CsvRowsQuoteOnlyWhatNeedsItAndPlainRowsStayRaw)
{
    // A four-byte UTF-8 sequence, so the expected bytes show that non-ASCII text is written as
    // UTF-8.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const std::vector<TFoundlinks> links = {
        {"http://a.com/x;y", "Internal", "3", ""},
        {"http://b.com/\"q\"", "External", "1", "404"},
        {"http://c.com/" + emoji + "\r\n\t", "External", "1", "299"},
    };
    // With ';' as separator, the first link must be quoted because it contains ';'.
    const TwoFormExport lists = LinksExport(links, u';');
    EXPECT_EQ(TwoFormFileBytes("links.csv", lists),
              Bom +
                  "Link;Type;Count;Status_Code\r\n"
                  "\"http://a.com/x;y\";Internal;3;\r\n"
                  "\"http://b.com/\"\"q\"\"\";External;1;404\r\n" +
                  Utf8("http://c.com/" + emoji + "\r\n\t;External;1;299\r\n"));
    // The plain form has no header and keeps only the Link column, unquoted, one entry per
    // CRLF-ended line.
    EXPECT_EQ(TwoFormFileBytes("links.txt", lists),
              Bom +
                  "http://a.com/x;y\r\n"
                  "http://b.com/\"q\"\r\n" +
                  Utf8("http://c.com/" + emoji + "\r\n\t\r\n"));
    // Any name that is not ".csv" gets the plain list too.
    EXPECT_EQ(TwoFormFileBytes("links.dat", lists), TwoFormFileBytes("links.txt", lists));
    // The suffix test ignores case, so "LINKS.CSV" gets the CSV form.
    EXPECT_EQ(TwoFormFileBytes("LINKS.CSV", lists), TwoFormFileBytes("links.csv", lists));
}

TEST(GroupedListExport, HeadersAndCountsOfEveryList)
{
    // With ',' as separator, "Tom; Jerry" needs no quotes. NotCheckedYetText() is written as "<Not
    // Checked Yet>", and an empty caption gives the row ",1".
    const GroupedList rows = {{"Tom; Jerry", "4"}, {NotCheckedYetText(), "2"}, {"", "1"}};
    const std::pair<GroupedListKind, const char *> kinds[] = {
        {GroupedListKind::Titles, "Title"},   {GroupedListKind::Descriptions, "Description"},
        {GroupedListKind::Anchors, "Anchor"}, {GroupedListKind::H1, "H1"},
        {GroupedListKind::H2, "H2"},          {GroupedListKind::H3, "H3"},
        {GroupedListKind::H4, "H4"},
    };
    // All seven kinds share the same rows; only the first header column changes.
    for (const auto &[kind, column] : kinds) {
        const TwoFormExport lists = GroupedListExport(kind, rows, u',');
        EXPECT_EQ(lists.csvLines, QStringList({QString(column) + ",Count", "Tom; Jerry,4",
                                               "<Not Checked Yet>,2", ",1"}))
            << column;
        EXPECT_EQ(lists.plainLines, QStringList({"Tom; Jerry", "<Not Checked Yet>", ""}));
    }
    // The same caption under ';' now holds the separator and so is quoted.
    EXPECT_EQ(GroupedListExport(GroupedListKind::Titles, rows, u';').csvLines[1],
              "\"Tom; Jerry\";4");
}

TEST(CategoriesAndBacklinksExport, Columns)
{
    // Categories have one column, headed "Category"; "a;b" is quoted under ';'.
    EXPECT_EQ(CategoriesExport({"blog", "a;b"}, u';').csvLines,
              QStringList({"Category", "blog", "\"a;b\""}));
    // The anchor's quotes are doubled inside a quoted field. The plain form keeps only the source
    // URL.
    const TwoFormExport back = BacklinksExport({{"http://a.com/", "Say \"hi\"", "nofollow"}}, u',');
    EXPECT_EQ(back.csvLines, QStringList({"Source_URL,Anchor_Text,Follow",
                                          "http://a.com/,\"Say \"\"hi\"\"\",nofollow"}));
    EXPECT_EQ(back.plainLines, QStringList({"http://a.com/"}));
}

TEST(ParseExportKind, NamesAndBacklinkTarget)
{
    // Names are lowercase and matched exactly: "Titles", "h5" and "sitemap " with a trailing space
    // are all rejected.
    EXPECT_EQ(ParseExportKind("titles-with-urls")->kind, ExportKind::TitlesWithUrls);
    EXPECT_EQ(ParseExportKind("h3")->kind, ExportKind::H3);
    // The text is split at the first colon only, so the target link may contain colons. Both
    // "backlinks:" with an empty link and a bare "backlinks" are rejected.
    const auto back = ParseExportKind("backlinks:http://a.com/x:1?y");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, ExportKind::Backlinks);
    EXPECT_EQ(back->link, "http://a.com/x:1?y");
    for (const char *bad : {"", "Titles", "h5", "backlinks:", "backlinks", "sitemap "})
        EXPECT_FALSE(ParseExportKind(bad)) << bad;
}

TEST(BuildExport, EachKindReadsItsOwnList)
{
    ResultSnapshot s;
    s.internalUrls = {Page("http://a.com/")};
    s.foundLinks = {{"http://a.com/l", "Internal", "2", ""}};
    s.titles = {{"T", "1"}};
    s.descriptions = {{"D", "1"}};
    s.anchors = {{"A", "1"}};
    s.h1Tags = {{"one", "1"}};
    s.h2Tags = {{"two", "1"}};
    s.h3Tags = {{"three", "1"}};
    s.h4Tags = {{"four", "1"}};
    s.categories = {"blog"};
    FakeExportLookup lookup;
    lookup.sources["http://a.com/l"] = {{"http://a.com/src", "anchor", "dofollow"}};
    lookup.byTitle["T"] = {"http://a.com/"};
    // Looking up the description "D" fails with a fixed message, which is only seen by the
    // descriptions-with-urls kind.
    lookup.failing.insert("D");

    const auto plain = [&](const char *kind) {
        const ExportOutcome out = BuildExport(*ParseExportKind(kind), "x.txt", s, lookup, u',');
        // mid(3) drops the byte order mark. "<nothing>" marks an outcome with no bytes.
        return out.bytes ? QString::fromUtf8(out.bytes->mid(3)) : QString("<nothing>");
    };
    // A sitemap is written only for .xml or .html names, so "x.txt" yields no file.
    EXPECT_EQ(plain("sitemap"), "<nothing>");
    EXPECT_EQ(plain("internal-urls"), "http://a.com/\r\n");
    EXPECT_EQ(plain("links"), "http://a.com/l\r\n");
    EXPECT_EQ(plain("backlinks:http://a.com/l"), "http://a.com/src\r\n");
    EXPECT_EQ(plain("titles"), "T\r\n");
    // The plain description list is built from the snapshot alone, so the failing look-up key does
    // not affect it.
    EXPECT_EQ(plain("descriptions"), "D\r\n");
    EXPECT_EQ(plain("anchors"), "A\r\n");
    EXPECT_EQ(plain("h1"), "one\r\n");
    EXPECT_EQ(plain("h2"), "two\r\n");
    EXPECT_EQ(plain("h3"), "three\r\n");
    EXPECT_EQ(plain("h4"), "four\r\n");
    EXPECT_EQ(plain("categories"), "blog\r\n");
    // The with-URLs kinds write their header-and-URL table even for a .txt name.
    EXPECT_EQ(plain("titles-with-urls"), "Title,Count,URL\r\nT,1,http://a.com/\r\n");

    // When the look-up fails, the file is still written with only its header. The error is
    // recorded with the prefix "Exception raised with message: ".
    const ExportOutcome failed =
        BuildExport(*ParseExportKind("descriptions-with-urls"), "x.csv", s, lookup, u',');
    ASSERT_TRUE(failed.bytes);
    EXPECT_EQ(failed.bytes->mid(3), "Description,Count,URL\r\n");
    EXPECT_EQ(failed.errors, QStringList({"Exception raised with message: database disk image is "
                                          "malformed"}));
}
