/*
 * Tests how links are found in a page's markup. BaseHref takes the quoted href of the first base
 * element. FindAnchorLinks and FindAreaLinks collect the links of a and area elements, each with
 * its follow type and text. ComputePagePart, asked for PagePart::Links, fills a loaded page's
 * links from its body, and the stop flag ends only the anchor scan. The last test checks that
 * every scanner returns on malformed input and keeps what it finds intact.
 */
#include "crawl/anchor_scanner.h"
#include "crawl/area_scanner.h"
#include "crawl/base_href.h"
#include "crawl/page_loader.h"
#include "link_test_support.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(BaseHref, QuotedValueOfTheFirstBaseElement)
{
    // Only a quoted value counts. An unquoted value, a '>' inside the quotes or a missing closing
    // quote all give an empty string. Spaces inside the quotes are kept, attribute order and case
    // do not matter, and the first base element wins.
    const std::pair<const char *, const char *> cases[] = {
        {"<head><base href='/root/'></head>", "/root/"},
        {R"(<BASE TARGET="_blank" HREF="http://a.com/x/">)", "http://a.com/x/"},
        {R"(<base href=" /a ">)", " /a "},
        {"<base href=/root/>", ""},
        {R"(<base href="/a>b">)", ""},
        {R"(<base href="/a)", ""},
        {R"(<base>)", ""},
        {R"(<base href="/1"><base href="/2">)", "/1"},
        {"", ""},
    };
    for (const auto &[html, base] : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(BaseHref(QString(html)), base);
    }
}

namespace
{

// The first anchor has a carriage return between "<a" and "href". The expected order shows it is
// found in the second anchor pass.
const QString kPage = R"(<html><head><base href="http://www.site.com/b/"></head><body>
<a)"
                      "\r"
                      R"( href="second.html">Second pass</a>
<a href="first.html" rel="nofollow">First</a>
<map><area href="/Map.html" title="Area"></map>
<a href="mailto:me@site.com">Mail</a>
</body></html>)";

// Writes each link as "href [follow type] text", so one list comparison checks all three parts.
QStringList Hrefs(const std::vector<FoundLink> &links)
{
    QStringList hrefs;
    for (const FoundLink &link : links)
        hrefs << link.href + " [" + link.followType + "] " + link.anchorText;
    return hrefs;
}

PageLinks ScannedLinks(bool stopped)
{
    LoadedPage page;
    page.fetch.body = kPage;
    const CrawlLiveFlags live;
    // The stop flag is set before the scan starts.
    const std::atomic<bool> stop{stopped};
    ComputePagePart(page, PagePart::Links, live, stop);
    return page.links;
}

} // namespace

// The crawl hands these to the URL rules in this order: a elements of the first pass, of the
// second pass, then area elements.
TEST(PageLinks, BaseThenBothAnchorPassesThenAreas)
{
    const PageLinks links = ScannedLinks(false);
    EXPECT_EQ(links.baseHref, "http://www.site.com/b/");
    EXPECT_EQ(Hrefs(links.anchors),
              QStringList({"first.html [NOFOLLOW] First", "mailto:me@site.com [dofollow] Mail",
                           "second.html [dofollow] Second pass"}));
    // The area's href and title come back in lowercase: "/Map.html" becomes "/map.html" and "Area"
    // becomes "area".
    EXPECT_EQ(Hrefs(links.areas), QStringList({"/map.html [dofollow] area"}));
}

TEST(PageLinks, StopEndsTheAnchorScanButNotTheAreaScan)
{
    const PageLinks links = ScannedLinks(true);
    EXPECT_TRUE(links.anchors.empty());
    EXPECT_EQ(Hrefs(links.areas), QStringList({"/map.html [dofollow] area"}));
}

// Input that is not well-formed HTML: every scanner returns, and what it finds stays intact.
TEST(LinkScanners, SurviveHostileMarkup)
{
    // The literal holds NUL characters, so its length comes from sizeof rather than from the first
    // NUL.
    static const char kWithNul[] = "<a\0<a href=\"/\0x\">\0</a><area href=\"\0\">";
    const QString hugeValue(1 << 20, u'v');
    const QString nested = QString("<div>").repeated(100000) + "<a href=\"/deep\">d</a>" +
                           QString("</div>").repeated(100000);
    const QChar loneHigh(char16_t(0xD800));
    const QChar loneLow(char16_t(0xDC00));
    const struct {
        const char *name;
        QString html;
        qsizetype anchors;
        qsizetype areas;
    } cases[] = {
        {"lone < at the end", "<a href=\"/x\">x</a><", 1, 0},
        {"unclosed tags", "<a href=\"/x\"<area href=\"/y\"<base href=\"/z\"", 0, 0},
        {"unclosed quotes", "<a href=\"/x>x</a><area href=\"/y>", 0, 0},
        {"NUL bytes", QString::fromUtf8(kWithNul, sizeof kWithNul - 1), 1, 1},
        {"unpaired surrogates",
         QString("<a href=\"/") + loneLow + "\">" + loneHigh + "</a><area href=\"" + loneHigh +
             "\">",
         1, 1},
        {"1 MB attribute value",
         "<a href=\"" + hugeValue + "\" title=\"" + hugeValue + "\">x</a><area href='" + hugeValue +
             "'>",
         1, 1},
        {"100,000 nested elements", nested, 1, 0},
        {"only openers", QString("<a <area ").repeated(50000), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FoundLink> anchors = FindAnchorLinks(c.html);
        const std::vector<FoundLink> areas = FindAreaLinks(c.html);
        EXPECT_EQ(qsizetype(anchors.size()), c.anchors);
        EXPECT_EQ(qsizetype(areas.size()), c.areas);
        // Only the return of BaseHref matters here; its value is not checked.
        BaseHref(c.html);
    }
    // The 1 MiB href comes back whole, not cut short.
    EXPECT_EQ(FindAnchorLinks("<a href=\"" + hugeValue + "\">x</a>").at(0).href, hugeValue);
    EXPECT_EQ(FindAnchorLinks(nested).at(0).href, "/deep");
}
