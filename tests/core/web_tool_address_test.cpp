// The addresses the web-tool commands open, one row per command and the corners that matter:
// what is encoded, what is appended as it stands, and what a target without an origin gives.
#include "qstring_printer.h"
#include "webtools/web_tool_address.h"

#include <gtest/gtest.h>

using namespace pw;

namespace
{

// Short names for the two places a command starts from; for some services the source changes what
// part of the target is sent.
const WebToolSource kButton = WebToolSource::Button;
const WebToolSource kList = WebToolSource::List;

// Builds a tool address from a UTF-8 target and defaults to the button source, so most rows name
// only the tool and the target.
QString Tool(WebTool tool, const char *target, WebToolSource source = kButton)
{
    return WebToolAddress(tool, QString::fromUtf8(target), source);
}

} // namespace

// From the button, the backlink service gets the host with its port, percent-encoded, in
// subdomains mode. From the list, it gets the whole URL encoded in exact mode, with a blank as "+"
// and non-ASCII as UTF-8 bytes.
TEST(WebToolAddress, EveryCommandBuildsTheAddressOfItsService)
{
    // The query's "&" and "=" show which services receive the target raw. Search and validator
    // services append it as it stands, one engine strips the scheme in any case, and the domain
    // lookup takes the host or nothing. Robots.txt goes on the lower-case origin, or becomes a
    // bare "/robots.txt". Anchor search trims the text, drops the CR of a CR LF and encodes the
    // rest, giving nothing for blanks. The feedback address is trimmed and its "?" and "="
    // encoded.
    const char *page = "http://www.example.com/shop/a.html?x=1&y=2";
    const struct {
        const char *what;
        QString address;
        const char *expected;
    } cases[] = {
        // The URL box stands for its whole site; a link for its one page.
        {"Ahrefs, button: encoded host, subdomains", Tool(WebTool::AhrefsBacklinks, page),
         "https://ahrefs.com/backlink-checker/?input=www.example.com&mode=subdomains"},
        {"Ahrefs, button, port kept", Tool(WebTool::AhrefsBacklinks, "https://a.com:8080/x"),
         "https://ahrefs.com/backlink-checker/?input=a.com%3A8080&mode=subdomains"},
        {"Ahrefs, list: whole URL encoded, exact", Tool(WebTool::AhrefsBacklinks, page, kList),
         "https://ahrefs.com/backlink-checker/"
         "?input=http%3A%2F%2Fwww.example.com%2Fshop%2Fa.html%3Fx%3D1%26y%3D2&mode=exact"},
        {"Ahrefs, list: blank and non-ASCII",
         Tool(WebTool::AhrefsBacklinks, "http://a.com/ü x", kList),
         "https://ahrefs.com/backlink-checker/?input=http%3A%2F%2Fa.com%2F%C3%BC+x&mode=exact"},
        {"Google", Tool(WebTool::GoogleIndex, page),
         "https://www.google.com/search?q=site:http://www.example.com/shop/a.html?x=1&y=2"},
        {"Google: the box's text unencoded, blank included",
         Tool(WebTool::GoogleIndex, "a.com/x y"), "https://www.google.com/search?q=site:a.com/x y"},
        {"Bing", Tool(WebTool::BingIndex, page, kList),
         "https://www.bing.com/search?q=url:http://www.example.com/shop/a.html?x=1&y=2"},
        {"DuckDuckGo", Tool(WebTool::DuckDuckGoIndex, "https://a.com/"),
         "https://duckduckgo.com/?q=site:https://a.com/"},
        {"Yahoo: target without scheme", Tool(WebTool::YahooIndex, "https://a.com/x"),
         "https://search.yahoo.com/search?p=url:a.com/x"},
        {"Yahoo: the scheme test ignores case", Tool(WebTool::YahooIndex, "HTTPS://A.com/x"),
         "https://search.yahoo.com/search?p=url:A.com/x"},
        {"Baidu", Tool(WebTool::BaiduIndex, "http://a.com/"),
         "https://www.baidu.com/s?wd=http://a.com/"},
        {"Yandex", Tool(WebTool::YandexIndex, "http://a.com/"),
         "https://yandex.com/search/?text=url:http://a.com/"},
        {"Google Web Cache", Tool(WebTool::GoogleWebCache, "http://a.com/"),
         "http://webcache.googleusercontent.com/search?q=cache:http://a.com/"},
        {"PageSpeed Insights", Tool(WebTool::PageSpeedInsights, "http://a.com/"),
         "https://developers.google.com/speed/pagespeed/insights/?url=http://a.com/"},
        {"Structured Data Testing Tool", Tool(WebTool::StructuredDataTest, "http://a.com/"),
         "https://search.google.com/structured-data/testing-tool/u/0/#url=http://a.com/"},
        {"Mobile Friendly Test", Tool(WebTool::MobileFriendlyTest, "http://a.com/"),
         "https://search.google.com/test/mobile-friendly?url=http://a.com/"},
        {"Rich Results Test", Tool(WebTool::RichResultsTest, "http://a.com/"),
         "https://search.google.com/test/rich-results?url=http://a.com/"},
        {"Wayback Machine", Tool(WebTool::WaybackMachine, "http://a.com/"),
         "http://web.archive.org/web/*/http://a.com/"},
        {"Domain IP List: the host", Tool(WebTool::DomainIpList, page),
         "https://www.virustotal.com/gui/domain/www.example.com/relations"},
        {"Domain IP List: no origin, no host", Tool(WebTool::DomainIpList, "a.com/x"),
         "https://www.virustotal.com/gui/domain//relations"},
        {"W3C Validator", Tool(WebTool::W3cValidator, "http://a.com/"),
         "http://validator.w3.org/check?uri=http://a.com/"},
        {"AMP Validator", Tool(WebTool::AmpValidator, "http://a.com/"),
         "https://validator.ampproject.org/#url=http://a.com/"},
        {"Robots.txt: on the page's server, port kept",
         Tool(WebTool::RobotsTxt, "http://127.0.0.1:8080/a/b"), "http://127.0.0.1:8080/robots.txt"},
        {"Robots.txt: the origin test is exact lower case",
         Tool(WebTool::RobotsTxt, "HTTPS://a.com/"), "/robots.txt"},
        // The Tools menu's fixed pages.
        {"Tools: Ahrefs", ToolPageAddress(ToolPage::AhrefsBacklinkChecker),
         "https://ahrefs.com/backlink-checker"},
        {"Tools: Keyword Planner", ToolPageAddress(ToolPage::KeywordPlanner),
         "https://ads.google.com/home/tools/keyword-planner/"},
        {"Tools: Analytics", ToolPageAddress(ToolPage::Analytics), "https://analytics.google.com"},
        {"Tools: Search Console", ToolPageAddress(ToolPage::SearchConsole),
         "https://search.google.com/search-console"},
        {"Tools: Trends", ToolPageAddress(ToolPage::Trends), "https://trends.google.com"},
        {"Tools: Ubersuggest", ToolPageAddress(ToolPage::Ubersuggest),
         "https://neilpatel.com/ubersuggest/"},
        // "Search" on an anchor text.
        {"Anchor search", AnchorSearchAddress("  Cheap & fast\r\nshoes!\t"),
         "https://www.google.com/search?q=Cheap+%26+fast+%0Ashoes!"},
        {"Anchor search: nothing but blanks", AnchorSearchAddress(" \t\r\n "), ""},
        {"Anchor search: non-ASCII", AnchorSearchAddress("Über uns"),
         "https://www.google.com/search?q=%C3%9Cber+uns"},
        // The maker's pages and the feedback mail.
        {"Audit messages help", AuditMessagesHelpAddress(),
         "https://www.brenlow.com/pagewarden/audit-messages/"},
        {"Translation project", TranslationProjectAddress(),
         "https://www.brenlow.com/pagewarden/translate/"},
        {"Feedback", FeedbackMailAddress(" feedback@brenlow.com ", "Pagewarden 1.2.0"),
         "mailto:feedback@brenlow.com?subject=Pagewarden%201.2.0"},
        {"Feedback: a query in the setting stays in the address",
         FeedbackMailAddress("a@b.com?cc=x@y.com", "P"), "mailto:a@b.com%3Fcc%3Dx@y.com?subject=P"},
    };
    // Each row carries its own description, so a failure names the case.
    for (const auto &c : cases)
        EXPECT_EQ(c.address, QString::fromUtf8(c.expected)) << c.what;
}

TEST(WebToolAddress, CheckIndexAllOpensTheSixSearchEnginesInMenuOrder)
{
    QStringList captions;
    // IndexChecks gives the tools the check-all command opens, and their captions must appear in
    // menu order.
    for (WebTool tool : IndexChecks())
        captions.append(WebToolCaption(tool));
    EXPECT_EQ(captions, QStringList({"Google", "Bing", "DuckDuckGo", "Yahoo", "Baidu", "Yandex"}));
}
