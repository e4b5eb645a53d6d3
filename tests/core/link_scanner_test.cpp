#include "crawl/anchor_scanner.h"
#include "crawl/area_scanner.h"
#include "crawl/base_href.h"
#include "crawl/collect_links.h"
#include "link_test_support.h"

#include <gtest/gtest.h>

using namespace pw;
using pw::test::RecordingSink;

TEST(BaseHref, QuotedValueOfTheFirstBaseElement)
{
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

CrawlOptions SiteOptions()
{
    CrawlOptions options;
    options.startUrl = "http://www.site.com";
    options.ignoreExtensions = "pdf";
    return options;
}

const QString kPage = R"(<html><head><base href="http://www.site.com/b/"></head><body>
<a)" "\r" R"( href="second.html">Second pass</a>
<a href="first.html" rel="nofollow">First</a>
<map><area href="/Map.html" title="Area"></map>
<a href="mailto:me@site.com">Mail</a>
</body></html>)";

} // namespace

TEST(CollectPageLinks, BaseThenBothAnchorPassesThenAreas)
{
    RecordingSink sink;
    const LinkProcessor processor(SiteOptions(), sink);
    std::atomic<bool> stop{false};
    ASSERT_FALSE(CollectPageLinks(kPage, "http://www.site.com/p", 2, processor, stop));
    const QString page = "http://www.site.com/p";
    EXPECT_EQ(
        sink.calls,
        QStringList({
            "admit http://www.site.com/b/first.html at 2",
            "Internal http://www.site.com/b/first.html [NOFOLLOW] \"First\" on " + page,
            "External mailto:me@site.com [dofollow] \"Mail\" on " + page,
            "admit http://www.site.com/b/second.html at 2",
            "Internal http://www.site.com/b/second.html [dofollow] \"Second pass\" on " + page,
            "admit http://www.site.com/map.html at 2",
            "Internal http://www.site.com/map.html [dofollow] \"area\" on " + page,
        }));
}

TEST(CollectPageLinks, StopEndsTheAnchorScanButNotTheAreaScan)
{
    RecordingSink sink;
    const LinkProcessor processor(SiteOptions(), sink);
    std::atomic<bool> stop{true};
    ASSERT_FALSE(CollectPageLinks(kPage, "http://www.site.com/p", 1, processor, stop));
    EXPECT_EQ(sink.links, QStringList({"http://www.site.com/map.html"}));
}

TEST(CollectPageLinks, AnInvalidMaskEndsTheScanWithItsError)
{
    CrawlOptions options = SiteOptions();
    options.ignoreUrlMasks = "*.php\n*[";
    RecordingSink sink;
    const LinkProcessor processor(options, sink);
    std::atomic<bool> stop{false};
    const std::optional<InvalidMask> error =
        CollectPageLinks(kPage, "http://www.site.com/p", 1, processor, stop);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "'*[' is an invalid mask at (3)");
    EXPECT_TRUE(sink.calls.isEmpty());
}

// Input that is not well-formed HTML: every scanner returns, and what it finds stays intact.
TEST(LinkScanners, SurviveHostileMarkup)
{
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
        BaseHref(c.html);
    }
    EXPECT_EQ(FindAnchorLinks("<a href=\"" + hugeValue + "\">x</a>").at(0).href, hugeValue);
    EXPECT_EQ(FindAnchorLinks(nested).at(0).href, "/deep");
}
