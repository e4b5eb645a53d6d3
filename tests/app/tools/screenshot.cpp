// Takes a picture of the main window after a crawl or a project load, for the README:
//
//   pagewarden_screenshot OUT.png (START-URL | PROJECT.db) [TAB-INDEX] [WIDTH HEIGHT]
//
// PAGEWARDEN_LANGUAGE=German.lang.txt shows the window in that language; the crawl admits up
// to PAGEWARDEN_PAGE_LIMIT pages (500 unless set). PAGEWARDEN_INFO_WINDOW=1 takes the info
// window of the selected row instead (tab 1: its Links window, tab 5: its Source URL List).
// PAGEWARDEN_SHOT_DURING_CRAWL_MS=N takes the picture N ms into the crawl.
// Run it under a virtual display (xvfb-run) to get the real fonts and style.
#include "detail_control.h"
#include "issues_view.h"
#include "link_rows_window.h"
#include "report_list.h"
#include "result_tabs.h"
#include "tool_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s OUT.png (URL | PROJECT.db) [TAB] [WIDTH HEIGHT]\n",
                     argv[0]);
        return 2;
    }
    const int tab = args.size() > 3 ? args.at(3).toInt() : 0;
    const int width = args.size() > 5 ? args.at(4).toInt() : 1280;
    const int height = args.size() > 5 ? args.at(5).toInt() : 800;
    const QByteArray placement =
        QStringLiteral("Left=0\r\nTop=0\r\nWidth=%1\r\nHeight=%2\r\n"
                       "WindowState=Normal\r\n")
            .arg(width)
            .arg(height)
            .toLatin1() +
        "LanguageFile=" + qgetenv("PAGEWARDEN_LANGUAGE") + "\r\n" +
        "PageLimit=" + qEnvironmentVariable("PAGEWARDEN_PAGE_LIMIT", "500").toLatin1() + "\r\n";
    pw::tools::ToolWindow tool(args.at(2), placement);
    pw::TAppForm &window = tool.window();
    window.showAsStored();
    window.resize(width, height);
    window.tabs()->setCurrentIndex(tab);
    pw::tools::OrderListFromEnvironment(*window.tabs(), window.tabs()->currentTab());
    // PAGEWARDEN_SHOT_DURING_CRAWL_MS=N: the picture is taken N ms into the crawl instead.
    if (const int during = qEnvironmentVariableIntValue("PAGEWARDEN_SHOT_DURING_CRAWL_MS");
        during > 0) {
        QDeadlineTimer deadline(during);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return window.grab().save(args.at(1)) ? 0 : 1;
    }
    if (!tool.waitUntilSettled(600000)) {
        std::fprintf(stderr, "the window did not settle\n");
        return 1;
    }
    pw::ResultTabs *tabs = window.tabs();
    tabs->setCurrentIndex(tab);
    // The second row selected, so that the pane beside the list shows what is behind it.
    pw::ReportList *list =
        tab > 0 ? tabs->list(pw::ResultTab(tab)) : tabs->issuesView()->issuesList();
    if (list->model()->rowCount() > 1)
        list->selectRow(1);
    tool.waitUntilSettled(2000);
    QWidget *shot = &window;
    if (qEnvironmentVariableIsSet("PAGEWARDEN_INFO_WINDOW")) {
        pw::LinkRowsWindow *info =
            tab == 5 ? window.details()->showAnchorSources() : window.details()->showLinks();
        if (!info) {
            std::fprintf(stderr, "no row selected for an info window\n");
            return 1;
        }
        while (!info->loaded())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        tool.waitUntilSettled(1000);
        shot = info;
    }
    if (!shot->grab().save(args.at(1))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
