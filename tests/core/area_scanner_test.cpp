/*
 * Checks FindAreaLinks against a table of area tags, each row pairing raw HTML with the links
 * expected as URL, anchor and follow flag. The rows show that href and anchor are lower-cased but
 * href is not trimmed, that a blank title gives way to a trimmed alt, and that data-href wins over
 * href. A rel holding nofollow in any case gives NOFOLLOW, any other rel gives dofollow, and a tag
 * without a quoted, closed href yields nothing.
 */
#include "crawl/area_scanner.h"
#include "link_test_support.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(AreaScanner, ValuesComeFromTheLowerCasedTag)
{
    const struct {
        const char *html;
        std::vector<FoundLink> expected;
    } cases[] = {
        {R"(<area shape="rect" href="/Map/A.html" title="Go">)",
         {{"/map/a.html", "go", "dofollow"}}},
        {R"(<AREA ALT="Region" HREF="/r">)", {{"/r", "region", "dofollow"}}},
        {R"(<area href="/x" title="  " alt=" Alt ">)", {{"/x", "alt", "dofollow"}}},
        {R"(<area data-href="/d" href="/h">)", {{"/d", "", "dofollow"}}},
        {R"(<area href='/s' rel='NoFollow'>)", {{"/s", "", "NOFOLLOW"}}},
        {R"(<area href="/s" rel="sponsored ugc">)", {{"/s", "", "dofollow"}}},
        // A value ends at the next double quote, else the next single quote.
        {R"(<area href='a"b'>)", {{"a", "", "dofollow"}}},
        {R"(<area href=" /sp ">)", {{" /sp ", "", "dofollow"}}},
        {R"(<area nohref alt="x">)", {}},
        {R"(<area href=/unquoted>)", {}},
        {R"(<area href="/1"><p><area href="/2" alt="b">)",
         {{"/1", "", "dofollow"}, {"/2", "b", "dofollow"}}},
        {R"(<area href="/open")", {}},
    };
    for (const auto &c : cases) {
        // The rows carry no names, so each failure is labelled with its HTML.
        SCOPED_TRACE(c.html);
        EXPECT_EQ(FindAreaLinks(QString::fromUtf8(c.html)), c.expected);
    }
}
