// The web tools as the menus open them: the Start button's menu on the URL box and on the
// selected link, the Internal URLs list's menu, the Tools menu, "Search" on an anchor text and
// the "Open URL" window of "Audit Messages...". The recording desktop opens nothing.
#include "detail_control.h"
#include "list_menus.h"
#include "main_menu.h"
#include "open_url_window.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// A window showing a project with one page, two links and their anchor texts.
TAppForm &OpenProject(WindowFixture &f)
{
    // One page with two links from it: the first anchor holds a CR LF line break, the second only
    // blanks; the anchor search test depends on both.
    ProjectFile project;
    project.page("http://site.test/", "Home")
        .link("http://site.test/", "http://other.test/a?b=1", "Big\r\nsale")
        .link("http://site.test/", "http://site.test/blank", "  ");
    QString error;
    const QString path = QDir(f.settingsFolder()).filePath("p.db");
    EXPECT_TRUE(project.save(path, &error)) << error.toStdString();
    // Putting the saved file on the command line makes open() load it as a project.
    f.environment.commandLine = path;
    TAppForm &w = f.open();
    // The wait ends only when both lists hold two rows and no refresh is running; a timeout fails
    // the test, but the window is still returned.
    EXPECT_TRUE(WaitUntil([&] {
        return w.tabs()->list(ResultTab::Links)->model()->rowCount() == 2 &&
               w.tabs()->list(ResultTab::Anchors)->model()->rowCount() == 2 &&
               !w.refreshController()->isBusy();
    }));
    return w;
}

QAction *ToolItem(TAppForm &w, WebTool tool)
{
    // Looks the tool up among the Start menu's item and tool pairs; nullptr when no item carries
    // it.
    for (const auto &[item, itemTool] : w.urlRow()->webToolItems().tools)
        if (itemTool == tool)
            return item;
    return nullptr;
}

QStringList Opened(const WindowFixture &f)
{
    QStringList urls;
    for (const QUrl &url : f.log->openedUrls)
        urls.append(url.toString(QUrl::FullyEncoded));
    return urls;
}

// The row of the Links list that holds this link.
int LinkRow(TAppForm &w, const QString &link)
{
    const QAbstractItemModel *model = w.tabs()->list(ResultTab::Links)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == link)
            return row;
    return -1;
}

} // namespace

TEST(WebTools, StartMenuToolsActOnTheUrlBoxOrOnTheSelectedLink)
{
    WindowFixture f;
    TAppForm &w = OpenProject(f);
    const WebToolItems &items = w.urlRow()->webToolItems();
    // All 17 tools are enabled even with no link selected.
    ASSERT_EQ(items.tools.size(), 17);
    for (const auto &[item, tool] : items.tools)
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();

    // From the button: the URL box's text as typed; Ahrefs asks for the whole site.
    w.urlRow()->setUrlText("http://typed.test/p q");
    ToolItem(w, WebTool::AhrefsBacklinks)->trigger();
    ToolItem(w, WebTool::GoogleIndex)->trigger();
    // The all-index item opens the six engines in turn after the two single tools above; only the
    // Yahoo search gets the address without its scheme.
    items.allIndexChecks->trigger();
    EXPECT_EQ(Opened(f),
              QStringList({"https://ahrefs.com/backlink-checker/?input=typed.test&mode=subdomains",
                           "https://www.google.com/search?q=site:http://typed.test/p%20q",
                           "https://www.google.com/search?q=site:http://typed.test/p%20q",
                           "https://www.bing.com/search?q=url:http://typed.test/p%20q",
                           "https://duckduckgo.com/?q=site:http://typed.test/p%20q",
                           "https://search.yahoo.com/search?p=url:typed.test/p%20q",
                           "https://www.baidu.com/s?wd=http://typed.test/p%20q",
                           "https://yandex.com/search/?text=url:http://typed.test/p%20q"}));

    // An origin the Robots.txt test does not see gives no web address: said, not opened.
    f.log->openedUrls.clear();
    w.urlRow()->setUrlText("HTTPS://typed.test/");
    ToolItem(w, WebTool::RobotsTxt)->trigger();
    EXPECT_TRUE(f.log->openedUrls.isEmpty());
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_TRUE(f.log->messages[0].text.contains("/robots.txt"));

    // From the Links list: the selected link, the whole of it for Ahrefs.
    ReportList *links = w.tabs()->list(ResultTab::Links);
    const int row = LinkRow(w, "http://other.test/a?b=1");
    ASSERT_GE(row, 0);
    links->selectRow(row);
    // The zero-delay lambda runs inside the menu that openLinksMenu shows, so the items act on the
    // selected link; closing the Start menu there lets the call return.
    QTimer::singleShot(0, [&] {
        ToolItem(w, WebTool::AhrefsBacklinks)->trigger();
        ToolItem(w, WebTool::RobotsTxt)->trigger();
        w.urlRow()->startMenu()->close();
    });
    w.listMenus()->openLinksMenu(QPoint(20, 20));
    // With a link as the source, the backlink tool gets the whole address percent-encoded with
    // mode=exact, and robots.txt is taken from the link's origin.
    EXPECT_EQ(Opened(f), QStringList({"https://ahrefs.com/backlink-checker/"
                                      "?input=http%3A%2F%2Fother.test%2Fa%3Fb%3D1&mode=exact",
                                      "http://other.test/robots.txt"}));

    // No link selected: nothing opens, and the AMP validator beeps.
    f.log->openedUrls.clear();
    // Both the selection and the current index are cleared, so no row counts as chosen.
    links->clearSelection();
    links->setCurrentIndex(QModelIndex());
    QTimer::singleShot(0, [&] {
        ToolItem(w, WebTool::GoogleIndex)->trigger();
        // Inside the menu, the Google index check with no link stays silent; only the AMP
        // validator beeps.
        EXPECT_EQ(f.log->beeps, 0);
        ToolItem(w, WebTool::AmpValidator)->trigger();
        w.urlRow()->startMenu()->close();
    });
    w.listMenus()->openLinksMenu(QPoint(20, 20));
    EXPECT_TRUE(f.log->openedUrls.isEmpty());
    EXPECT_EQ(f.log->beeps, 1);
}

TEST(WebTools, PagesMenuToolsMenuAndAnchorSearch)
{
    WindowFixture f;
    TAppForm &w = OpenProject(f);

    ReportList *pages = w.tabs()->list(ResultTab::InternalUrls);
    // The Internal URLs list's own menu is found among its child menus by the item's text; the
    // last match wins.
    QAction *backlinks = nullptr;
    for (QMenu *menu : pages->findChildren<QMenu *>())
        for (QAction *item : menu->actions())
            if (item->text() == "Ahrefs Backlink Checker")
                backlinks = item;
    ASSERT_TRUE(backlinks);
    backlinks->trigger();
    EXPECT_TRUE(f.log->openedUrls.isEmpty()) << "no page selected";
    pages->selectRow(0);
    backlinks->trigger();
    EXPECT_EQ(Opened(f), QStringList{"https://ahrefs.com/backlink-checker/"
                                     "?input=http%3A%2F%2Fsite.test%2F&mode=exact"});

    f.log->openedUrls.clear();
    // The main menu's web tools open fixed pages whatever is selected, in the menu's order.
    for (const auto &[item, page] : w.menu().webTools) {
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
    }
    EXPECT_EQ(
        Opened(f),
        QStringList({"https://ahrefs.com/backlink-checker",
                     "https://ads.google.com/home/tools/keyword-planner/",
                     "https://analytics.google.com", "https://search.google.com/search-console",
                     "https://trends.google.com", "https://neilpatel.com/ubersuggest/"}));

    // "Search" on the Anchors list: the text trimmed, line breaks as blanks, encoded.
    f.log->openedUrls.clear();
    ReportList *anchors = w.tabs()->list(ResultTab::Anchors);
    QAction *search = w.details()->anchorSearchItem();
    EXPECT_TRUE(search->isEnabled());
    search->trigger();
    EXPECT_TRUE(f.log->openedUrls.isEmpty());
    EXPECT_EQ(f.log->beeps, 0) << "no row selected: nothing at all";
    // Each anchor row is selected and searched in turn; only the first gives an address.
    for (int row = 0; row < anchors->model()->rowCount(); ++row) {
        anchors->selectRow(row);
        search->trigger();
    }
    EXPECT_EQ(Opened(f), QStringList{"https://www.google.com/search?q=Big+%0Asale"});
    EXPECT_EQ(f.log->beeps, 1) << "the anchor of blanks";
}

TEST(WebTools, AuditMessagesAsksInTheOpenUrlWindow)
{
    WindowFixture f;
    TAppForm &w = f.open();
    const QString help = "https://www.brenlow.com/pagewarden/audit-messages/";

    // The button leaves exactly one TFormURL among the main window's children; a QPointer follows
    // it because it goes away after an answer.
    w.tabs()->auditMessagesButton()->click();
    QList<TFormURL *> windows = w.findChildren<TFormURL *>();
    ASSERT_EQ(windows.size(), 1);
    QPointer<TFormURL> window = windows[0];
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Open URL");
    EXPECT_EQ(window->addressBox()->text(), help);
    EXPECT_TRUE(window->addressBox()->isReadOnly());
    EXPECT_EQ(window->focusWidget(), window->yesButton());
    EXPECT_EQ(window->copyButton()->toolTip(), "Copy");
    EXPECT_TRUE(f.log->openedUrls.isEmpty()) << "nothing opens before Yes";

    // Copy puts the address on the clipboard without opening it.
    window->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), help);
    window->yesButton()->click();
    EXPECT_EQ(Opened(f), QStringList{help});
    // Each poll delivers the pending deferred deletes, and the QPointer turns null once the window
    // is destroyed.
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));

    // "No" and Esc close it without opening anything.
    for (bool escape : {false, true}) {
        // OpenUrlWindow opens the same window directly, with the desktop that would open the
        // address.
        window = OpenUrlWindow(help, w.desktop(), &w);
        if (escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->noButton()->click();
        EXPECT_TRUE(WaitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        })) << (escape ? "Esc" : "No");
    }
    // Only the earlier Yes opened an address.
    EXPECT_EQ(f.log->openedUrls.size(), 1);

    // No program to open it: the message names the address.
    f.log->openUrlAnswer = false;
    // With openUrlAnswer false the desktop's openUrl fails, and exactly one message follows, which
    // must contain the address.
    OpenUrlWindow(help, w.desktop(), &w)->yesButton()->click();
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_TRUE(f.log->messages[0].text.contains(help)) << f.log->messages[0].text.toStdString();
}
