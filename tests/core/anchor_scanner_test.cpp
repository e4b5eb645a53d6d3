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
        // Without its own end tag an element's text ends where the next a element starts.
        {R"(<a href="/1">One <a href="/2">Two</a>)",
         R"([/1 | One | dofollow][/2 | Two | dofollow])"},
        {"<a href=\"/1\">One<A\nhref=\"/2\">Two</a>", "[/1 | One | dofollow]"},
        // Elements whose names start with "a" do not end it.
        {R"(<a href="/1"><abbr>A</abbr> <area href="/m"> B</a>)",
         R"([/1 | <abbr>A</abbr> <area href="/m"> B | dofollow])"},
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

// Elements left open all share the one "</a>" at the end; if each text ran to it, the texts of
// this 1 MB page would hold about 50 GB. Each ends where the next element starts instead.
TEST(AnchorScanner, UnclosedElementsEndAtTheNextOne)
{
    const QString open = "<a href=x>T ";
    const QString html = open.repeated(100000) + "</a>";
    const std::vector<FoundLink> links = FindAnchorLinks(html);
    ASSERT_EQ(links.size(), 100000u);
    for (const FoundLink &link : links)
        ASSERT_EQ(link.anchorText, "T");
    EXPECT_EQ(links.back().href, "x");
}

TEST(AnchorScanner, NothingInScriptsStylesOrCommentsIsALink)
{
    const ScanCase cases[] = {
        {R"(<script>h = '<a href="/s">S</a>';</script><a href="/x">X</a>)", "[/x | X | dofollow]"},
        {R"(<SCRIPT type="t">x<a href="/s">S</a></SCRIPT ><a href="/x">X</a>)",
         "[/x | X | dofollow]"},
        {R"(<style>a:after { content: '<a href="/s">S</a>' }</style>)", ""},
        {R"(<!-- <a href="/c">C</a> --><a href="/x">X</a>)", "[/x | X | dofollow]"},
        {R"(<!--><a href="/x">X</a>)", "[/x | X | dofollow]"},
        // The closing tag inside a comment does not end the text; the comment stays in it.
        {R"(<a href="/x">X<!-- </a> --></a>)", R"([/x | X<!-- </a> --> | dofollow])"},
        // "<scripts>" is no script; an unclosed script hides the rest of the page.
        {R"(<scripts><a href="/x">X</a>)", "[/x | X | dofollow]"},
        {R"(<a href="/x">X</a><script><a href="/s">S</a>)", "[/x | X | dofollow]"},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Describe(FindAnchorLinks(QString::fromUtf8(c.html))), c.expected);
    }
}
