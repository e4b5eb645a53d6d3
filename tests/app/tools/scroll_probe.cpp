// Measures how the two big lists behave with a million rows:
//
//   pagewarden_scroll_probe [ROWS]
//
// Fills the link list and the page list with ROWS records (default 1,000,000), publishes them
// to the views, then pages through each list from top to bottom and jumps to random places,
// painting after each step. Prints the time of the publish and the slowest and mean paint.
#include "models/internal_urls_model.h"
#include "models/links_model.h"
#include "report_list.h"
#include "result_tabs.h"
#include "session/crawl_session.h"
#include "tool_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <cstdio>

namespace
{

// Times of one series of paintAt steps, in microseconds: worstUs keeps the slowest, totalUs the
// sum, and probe divides totalUs by paints for the mean.
struct PaintTimes {
    qint64 worstUs = 0;
    qint64 totalUs = 0;
    int paints = 0;
};

// Moves the list to a scroll position and paints it at once.
void paintAt(pw::ReportList *list, int value, PaintTimes &times)
{
    // The timed span covers the scroll, a repaint() that paints the viewport at once instead of
    // queuing it as update() would, and a processEvents() for whatever the move posted.
    QElapsedTimer timer;
    timer.start();
    list->verticalScrollBar()->setValue(value);
    list->viewport()->repaint();
    QCoreApplication::processEvents();
    // Nanoseconds to whole microseconds: 2,345,678 ns gives 2345 us, later printed as 2.3 ms.
    const qint64 us = timer.nsecsElapsed() / 1000;
    times.worstUs = std::max(times.worstUs, us);
    times.totalUs += us;
    ++times.paints;
}

void probe(const char *name, pw::ReportList *list)
{
    PaintTimes pages;
    QScrollBar *bar = list->verticalScrollBar();
    // The step is a four-hundredth of the range and at least 1, so about 401 positions run from
    // top to bottom: a maximum of 999,970 gives a step of 2499 and 401 paints, and a maximum of 0
    // gives the single paint at 0.
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->maximum() / 400))
        paintAt(list, value, pages);
    PaintTimes jumps;
    for (int i = 0; i < 200; ++i)
        paintAt(list, QRandomGenerator::global()->bounded(bar->maximum() + 1), jumps);
    std::printf("%s: %d page steps, worst %.1f ms, mean %.2f ms; %d random jumps, worst %.1f ms, "
                "mean %.2f ms\n",
                name, pages.paints, pages.worstUs / 1000.0, pages.totalUs / 1000.0 / pages.paints,
                jumps.paints, jumps.worstUs / 1000.0, jumps.totalUs / 1000.0 / jumps.paints);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 1'000'000;
    pw::tools::ToolWindow tool(
        {}, "WindowState=Normal\r\nWidth=1280\r\nHeight=800\r\nShowOptions=0\r\n");
    pw::TAppForm &window = tool.window();
    window.showAsStored();
    // The empty window settles first, so its start-up work is not inside the timed publish.
    tool.waitUntilSettled(10000);

    // Link rows go in through one assign of a moved vector, and page rows are appended one at a
    // time below; FCount falls from rows to 1, and rows whose index is a multiple of 3 have no
    // response.
    std::vector<pw::TFoundlinks> links(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        pw::TFoundlinks &link = links[size_t(i)];
        link.FPage =
            QStringLiteral("http://www.example.test/section-%1/page-%2.html").arg(i % 97).arg(i);
        link.FType = QStringLiteral("Internal");
        link.FCount = QString::number(rows - i);
        link.FResponse = i % 3 ? QStringLiteral("200") : QString();
    }
    window.records().foundLinks.assign(std::move(links));
    for (int i = 0; i < rows; ++i) {
        pw::TInternalUrl page;
        page.FPage =
            QStringLiteral("http://www.example.test/section-%1/page-%2.html").arg(i % 97).arg(i);
        page.FLength = QString::number(page.FPage.size() - 7);
        page.FResponse = QStringLiteral("200");
        page.FTime = QStringLiteral("0.4");
        page.FWords = 700 + i % 900;
        page.FDeep = i % 6;
        window.records().internalUrls.append(page);
    }

    pw::ResultTabs *tabs = window.tabs();
    // The publish time spans telling the model of the stored rows, switching to the tab and one
    // pass of the event loop, so the list's first layout and paint are included.
    QElapsedTimer publish;
    publish.start();
    tabs->linksModel()->resetRows();
    tabs->setCurrentIndex(int(pw::ResultTab::Links));
    QCoreApplication::processEvents();
    std::printf("Links: %d rows published and shown in %lld ms\n", tabs->linksModel()->rowCount(),
                publish.elapsed());
    probe("Links", tabs->list(pw::ResultTab::Links));

    publish.restart();
    tabs->internalUrlsModel()->syncRowCount();
    tabs->setCurrentIndex(int(pw::ResultTab::InternalUrls));
    QCoreApplication::processEvents();
    std::printf("Internal URLs: %d rows published and shown in %lld ms\n",
                tabs->internalUrlsModel()->rowCount(), publish.elapsed());
    probe("Internal URLs", tabs->list(pw::ResultTab::InternalUrls));
    return 0;
}
