/*
 * Turns a tool choice and a target URL into the address a menu opens, as plain strings. Two fixed
 * tables, indexed by enum value, hold each tool's caption and address prefix and each start page's
 * caption and address. Static asserts tie each table's length to its enum, so a value added to an
 * enum needs a row in the same position. WebToolAddress takes the tool's prefix and applies that
 * tool's rule for the target, and the remaining functions return fixed or encoded addresses.
 */
#include "webtools/web_tool_address.h"

#include "text/text_search.h"
#include "urls/form_url_encoding.h"
#include "urls/url_rules.h"

#include <QUrl>
#include <iterator>

namespace pw
{

namespace
{

// One row of kTools; its position in the array must equal its tool's enum value, because entryOf
// reads the row by that value.
struct ToolEntry {
    WebTool tool;
    const char *caption;
    const char *prefix; // the target (or the value the tool asks for) follows
};

// The public host of each service with the path and query its tool page expects.
const ToolEntry kTools[] = {
    {WebTool::AhrefsBacklinks, "Ahrefs Backlink Checker",
     "https://ahrefs.com/backlink-checker/?input="},
    {WebTool::GoogleIndex, "Google", "https://www.google.com/search?q=site:"},
    {WebTool::BingIndex, "Bing", "https://www.bing.com/search?q=url:"},
    {WebTool::DuckDuckGoIndex, "DuckDuckGo", "https://duckduckgo.com/?q=site:"},
    {WebTool::YahooIndex, "Yahoo", "https://search.yahoo.com/search?p=url:"},
    {WebTool::BaiduIndex, "Baidu", "https://www.baidu.com/s?wd="},
    {WebTool::YandexIndex, "Yandex", "https://yandex.com/search/?text=url:"},
    {WebTool::GoogleWebCache, "Google Web Cache",
     "http://webcache.googleusercontent.com/search?q=cache:"},
    {WebTool::PageSpeedInsights, "Google PageSpeed Insights",
     "https://developers.google.com/speed/pagespeed/insights/?url="},
    {WebTool::StructuredDataTest, "Google Structured Data Testing Tool",
     "https://search.google.com/structured-data/testing-tool/u/0/#url="},
    {WebTool::MobileFriendlyTest, "Google Mobile Friendly Test",
     "https://search.google.com/test/mobile-friendly?url="},
    {WebTool::RichResultsTest, "Google Rich Results Test",
     "https://search.google.com/test/rich-results?url="},
    {WebTool::WaybackMachine, "Wayback Machine", "http://web.archive.org/web/*/"},
    {WebTool::DomainIpList, "Domain IP List", "https://www.virustotal.com/gui/domain/"},
    {WebTool::W3cValidator, "Check HTML with W3C Validator", "http://validator.w3.org/check?uri="},
    {WebTool::AmpValidator, "AMP Validator", "https://validator.ampproject.org/#url="},
    {WebTool::RobotsTxt, "Robots.txt", ""},
};

struct PageEntry {
    ToolPage page;
    const char *caption;
    const char *address;
};

const PageEntry kPages[] = {
    {ToolPage::AhrefsBacklinkChecker, "Ahrefs Backlink Checker",
     "https://ahrefs.com/backlink-checker"},
    {ToolPage::KeywordPlanner, "Google Ads Keyword Planner",
     "https://ads.google.com/home/tools/keyword-planner/"},
    {ToolPage::Analytics, "Google Analytics", "https://analytics.google.com"},
    {ToolPage::SearchConsole, "Google Search Console", "https://search.google.com/search-console"},
    {ToolPage::Trends, "Google Trends", "https://trends.google.com"},
    {ToolPage::Ubersuggest, "Ubersuggest", "https://neilpatel.com/ubersuggest/"},
};

// Only the count is checked, so rows in the wrong order would still compile and would give another
// tool's caption and prefix.
static_assert(std::size(kTools) == size_t(WebTool::RobotsTxt) + 1, "one entry per tool, in order");
static_assert(std::size(kPages) == size_t(ToolPage::Ubersuggest) + 1,
              "one entry per page, in order");

// The enum value is used directly as the index with no range check, so only declared WebTool
// values may be passed.
const ToolEntry &entryOf(WebTool tool)
{
    return kTools[int(tool)];
}

// The host part the tools that look at a whole site use: the origin without its scheme.
QString hostPart(const QString &target)
{
    return StripScheme(UrlOrigin(target));
}

} // namespace

QString WebToolCaption(WebTool tool)
{
    return QString::fromLatin1(entryOf(tool).caption);
}

// Like entryOf, indexes kPages by the enum value without a range check.
QString ToolPageCaption(ToolPage page)
{
    return QString::fromLatin1(kPages[int(page)].caption);
}

// The list is built once on the first call and returned by reference, so every caller iterates the
// same list.
const QList<WebTool> &IndexChecks()
{
    static const QList<WebTool> checks = {WebTool::GoogleIndex,     WebTool::BingIndex,
                                          WebTool::DuckDuckGoIndex, WebTool::YahooIndex,
                                          WebTool::BaiduIndex,      WebTool::YandexIndex};
    return checks;
}

// Most tools take the default branch, which is the prefix plus the target exactly as given, with
// no encoding; the cases above it change what follows the prefix.
QString WebToolAddress(WebTool tool, const QString &target, WebToolSource source)
{
    const QString prefix = QString::fromLatin1(entryOf(tool).prefix);
    switch (tool) {
    case WebTool::AhrefsBacklinks:
        // A link is checked as that one page; the URL box stands for its whole site.
        if (source == WebToolSource::List)
            return prefix + FormUrlEncode(target) + QStringLiteral("&mode=exact");
        return prefix + FormUrlEncode(hostPart(target)) + QStringLiteral("&mode=subdomains");
    // The scheme is dropped from the target, but its path and query stay, unencoded.
    case WebTool::YahooIndex:
        return prefix + StripScheme(target);
    // The host part goes between the prefix and a fixed path.
    case WebTool::DomainIpList:
        return prefix + hostPart(target) + QStringLiteral("/relations");
    // This row's empty prefix goes unused, because the address is built from the target's origin
    // alone.
    case WebTool::RobotsTxt:
        return UrlOrigin(target) + QStringLiteral("/robots.txt");
    default:
        return prefix + target;
    }
}

QString ToolPageAddress(ToolPage page)
{
    return QString::fromLatin1(kPages[int(page)].address);
}

// Trimming comes before the emptiness test, so text made only of blanks gives an empty result.
QString AnchorSearchAddress(const QString &anchorText)
{
    QString text = TrimBlanks(anchorText);
    if (text.isEmpty())
        return {};
    // Only CR becomes a blank here; every other character inside the text, LF included, is passed
    // on to FormUrlEncode.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QStringLiteral("https://www.google.com/search?q=") + FormUrlEncode(text);
}

QString AuditMessagesHelpAddress()
{
    return QStringLiteral("https://www.brenlow.com/pagewarden/audit-messages/");
}

QString TranslationProjectAddress()
{
    return QStringLiteral("https://www.brenlow.com/pagewarden/translate/");
}

// Passing '@' as excluded keeps it literal in the address part, while the subject is
// percent-encoded in full: "Tool 2.1" becomes "Tool%202.1".
QString FeedbackMailAddress(const QString &feedbackAddress, const QString &programAndVersion)
{
    // The address is the user's own setting; still, a "?" or "&" in it must not start a query.
    return QStringLiteral("mailto:") +
           QString::fromLatin1(QUrl::toPercentEncoding(TrimBlanks(feedbackAddress), "@")) +
           QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(programAndVersion));
}

} // namespace pw
