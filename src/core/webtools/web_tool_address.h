#pragma once

#include <QList>
#include <QString>

namespace pw
{

// The addresses of the outside web tools that the menus open for a URL. Pure text: nothing here
// opens anything, so every address can be checked without a desktop.

// The web tools of the Start button's menu (and of the Links list's menu), in menu order.
enum class WebTool {
    AhrefsBacklinks,
    GoogleIndex,
    BingIndex,
    DuckDuckGoIndex,
    YahooIndex,
    BaiduIndex,
    YandexIndex,
    GoogleWebCache,
    PageSpeedInsights,
    StructuredDataTest,
    MobileFriendlyTest,
    RichResultsTest,
    WaybackMachine,
    DomainIpList,
    W3cValidator,
    AmpValidator,
    RobotsTxt,
};

// Where the Start button's menu was opened: on the URL box's text, or on the selected link.
// Only the Ahrefs backlink checker asks differently from the two.
enum class WebToolSource { Button, List };

// The fixed start pages of the Tools menu, in menu order.
enum class ToolPage {
    AhrefsBacklinkChecker,
    KeywordPlanner,
    Analytics,
    SearchConsole,
    Trends,
    Ubersuggest,
};

// The menu caption of a tool (the tool names are not translated).
QString WebToolCaption(WebTool tool);
QString ToolPageCaption(ToolPage page);

// The index checks that "Check Index" / "All" opens, in the order they open.
const QList<WebTool> &IndexChecks();

// The address of a tool for the target, the URL the menu acts on. The target is appended as it
// stands unless the tool says otherwise; nothing is checked, so an empty host or origin gives an
// address without one, as the menus have always done.
QString WebToolAddress(WebTool tool, const QString &target, WebToolSource source);

// The address of a Tools menu page.
QString ToolPageAddress(ToolPage page);

// "Search" on an anchor text: Google web search for the text trimmed of blanks and control
// characters at both ends, each CR inside as a blank, form-URL-encoded. Empty when nothing is
// left to search for.
QString AnchorSearchAddress(const QString &anchorText);

// The maker's pages: the explanation of the audit messages and the translation project.
QString AuditMessagesHelpAddress();
QString TranslationProjectAddress();

// "mailto:" with the feedback address and a subject naming the program and its version.
QString FeedbackMailAddress(const QString &feedbackAddress, const QString &programAndVersion);

} // namespace pw
