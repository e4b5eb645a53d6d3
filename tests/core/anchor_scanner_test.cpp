#include "crawl/anchor_scanner.h"
#include "link_test_support.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

std::string Describe(const std::vector<FoundLink> &links)
{
    std::string text;
    for (const FoundLink &link : links)
        text += "[" + link.href.toStdString() + " | " + link.anchorText.toStdString() + " | " +
                link.followType.toStdString() + "]";
    return text;
}

struct ScanCase {
    const char *html;
    const char *expected; // the found links as Describe writes them
};

} // namespace

TEST(AnchorScanner, FindsLinksByTheSearchRules)
{
    const ScanCase cases[] = {
        {R"(<a href="/x">X</a>)", "[/x | X | dofollow]"},
        {"<a\nhref=\"/x\">X</a>", ""},
        {"<a\thref=\"/x\">X</a>", ""},
        {R"(<A HREF="/X" CLASS="c">Y</A>)", "[/X | Y | dofollow]"},
        {R"(<a href="  /x  ">  X  </a>)", "[/x | X | dofollow]"},
        {R"(<a href="">E</a>)", "[ | E | dofollow]"},
        {R"(<a href=/x>X</a>)", "[/x | X | dofollow]"},
        {R"(<a href=/x class=c>X</a>)", "[/x | X | dofollow]"},
        {R"(<a href = "/x">X</a>)", ""},
        {R"(<a name="top">T</a>)", ""},
        {R"(<a href="/x">no end tag)", ""},
        {R"(<a href="/x")", ""},
        {R"(<a href="/1">1</a><a href="/2">2</a>)", "[/1 | 1 | dofollow][/2 | 2 | dofollow]"},
        // Without its own end tag an element takes everything up to the next "</a>".
        {R"(<a href="/1">One <a href="/2">Two</a>)",
         R"([/1 | One <a href="/2">Two | dofollow][/2 | Two | dofollow])"},
        {"<p><a title=\"t\"\thref=\"/x\">X</a>", "[/x | X | dofollow]"},
        // Every quote style and attribute opener is tried on the same tag.
        {"<a href=\"/1\"\thref=\"/2\">X</a>", "[/1 | X | dofollow][/2 | X | dofollow]"},
        {R"(<a href="/1" href='/2'>X</a>)", "[/1 | X | dofollow][/2 | X | dofollow]"},
        // Markup escaped inside a script string.
        {R"(s = '<a href=\"/x\" rel=\"nofollow\">X</a>';)", R"([/x | X | NOFOLLOW])"},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Describe(FindAnchorLinks(QString::fromUtf8(c.html))), c.expected);
    }
}

TEST(AnchorScanner, FollowTypeComesFromTheRelOfTheSameQuoteStyle)
{
    const ScanCase cases[] = {
        {R"(<a href='/x' rel='nofollow sponsored'>X</a>)", "[/x | X | NOFOLLOW]"},
        {R"(<a rel="Sponsored UGC" href="/x">X</a>)", "[/x | X | SPONSORED]"},
        {R"(<a href="/x" rel="ugc">X</a>)", "[/x | X | UGC]"},
        {R"(<a href="/x" rel="noopener">X</a>)", "[/x | X | dofollow]"},
        {R"(<a href="/x" rel='nofollow'>X</a>)", "[/x | X | dofollow]"},
        {R"(<a href=/x rel=nofollow>X</a>)", "[/x | X | dofollow]"},
        {R"(<a href="/x" data-rel="nofollow">X</a>)", "[/x | X | dofollow]"},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Describe(FindAnchorLinks(QString::fromUtf8(c.html))), c.expected);
    }
}

TEST(AnchorScanner, SpaceOpenedTagsComeBeforeCarriageReturnOpenedOnes)
{
    const QString html = "<a\r href=\"/2\">2</a> <a href=\"/1\">1</a> <a\r\n href=\"/3\">3</a>";
    EXPECT_EQ(Describe(FindAnchorLinks(html)),
              "[/1 | 1 | dofollow][/2 | 2 | dofollow][/3 | 3 | dofollow]");
}

TEST(AnchorScanner, StopIsCheckedBeforeEveryTag)
{
    const QString html = "<a href=/1>1</a><a href=/2>2</a><a\r href=/3>3</a>";
    const PageHtml page(html);
    std::atomic<bool> stop{true};
    int seen = 0;
    auto count = [&seen](const FoundLink &) { return ++seen > 0; };
    EXPECT_FALSE(ScanAnchorLinks(page, &stop, count));
    EXPECT_EQ(seen, 0);

    stop = false;
    EXPECT_FALSE(ScanAnchorLinks(page, &stop, [&](const FoundLink &) {
        stop = true;
        return ++seen > 0;
    }));
    EXPECT_EQ(seen, 1);

    stop = false;
    seen = 0;
    EXPECT_TRUE(ScanAnchorLinks(page, &stop, count));
    EXPECT_EQ(seen, 3);
}

// Nested elements without end tags all run to the one "</a>" at the end; taken literally their
// anchors would hold about n²/2 characters (50 GB for this 1 MB page). Their total is held to the
// page's length, while the first anchor still runs to the end tag.
TEST(AnchorScanner, OverlappingAnchorsStayWithinThePageLength)
{
    const QString open = "<a href=x>";
    const QString html = open.repeated(100000) + "</a>";
    const std::vector<FoundLink> links = FindAnchorLinks(html);
    ASSERT_EQ(links.size(), 100000u);
    EXPECT_EQ(links.front().anchorText, open.repeated(99999));
    qsizetype total = 0;
    for (const FoundLink &link : links)
        total += link.anchorText.size();
    EXPECT_LE(total, html.size());
    EXPECT_EQ(links.back().href, "x");
}
