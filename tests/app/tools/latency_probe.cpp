// Measures how long the GUI thread is kept from its event loop while the window crawls a site:
//
//   pagewarden_latency_probe START-URL [PAGE-LIMIT] [TAB-INDEX]
//
// TAB-INDEX is the result tab shown during the crawl (0, the audit, by default). The shown list
// can be filtered and sorted while it fills: PAGEWARDEN_LIST_FILTER=TEXT,
// PAGEWARDEN_LIST_STATUS=2xx|3xx|4xx|5xx|none, PAGEWARDEN_LIST_SORT=COLUMN[:desc].
// A probe timer asks to run every 5 ms; each late tick is a stall of the event loop. Prints
// the crawl's pages and time, the worst stall and how many ticks came later than 50 and 100 ms,
// and the CPU time of the results refreshes. PAGEWARDEN_PROBE_ISSUES=N then selects each row of
// the audit's issues overview in turn, N times over, and prints the worst stall while their pages
// are listed.
#include "issues_view.h"
#include "models/detail_rows_model.h"
#include "models/issues_model.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "session/crawl_session.h"
#include "status_panels.h"
#include "tool_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s START-URL [PAGE-LIMIT]\n", argv[0]);
        return 2;
    }
    const QString limit = args.size() > 2 ? args.at(2) : QStringLiteral("10000");
    pw::tools::ToolWindow tool(args.at(1), ("PageLimit=" + limit +
                                            "\r\nWindowState=Normal\r\nWidth=1280\r\n"
                                            "Height=800\r\nDatabaseLocation=File\r\n")
                                               .toLatin1());
    pw::TAppForm &window = tool.window();
    window.showAsStored();
    window.tabs()->setCurrentIndex(args.size() > 3 ? args.at(3).toInt() : 0);
    pw::tools::OrderListFromEnvironment(*window.tabs(), window.tabs()->currentTab());

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    std::vector<qint64> gaps;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        gaps.push_back(now - last);
        // Where the long ones fall: PAGEWARDEN_PROBE_TRACE=1 prints each with the page count.
        if (now - last > 50 && qEnvironmentVariableIsSet("PAGEWARDEN_PROBE_TRACE"))
            std::printf("stall %lld ms at %.1f s, %lld pages\n", now - last, double(now) / 1000.0,
                        qint64(window.records().internalUrls.size()));
        last = now;
    });
    probe.start();

    // The CPU cost of each results refresh on its worker thread.
    std::vector<pw::RefreshOutcome::Cost> refreshes;
    QObject::connect(window.refreshController(), &pw::RefreshController::refreshed, [&] {
        const pw::RefreshOutcome::Cost cost = window.session().lastRefresh().cost;
        refreshes.push_back(cost);
        if (qEnvironmentVariableIsSet("PAGEWARDEN_PROBE_TRACE"))
            std::printf("refresh at %.1f s, %lld pages: %.1f ms CPU (lists %.1f, queries %.1f, "
                        "audit %.1f)\n",
                        double(clock.elapsed()) / 1000.0,
                        qint64(window.records().internalUrls.size()), cost.total / 1000.0,
                        cost.lists / 1000.0, cost.queries / 1000.0, cost.audit / 1000.0);
    });

    const bool settled = tool.waitUntilSettled(3600000);
    if (settled && qEnvironmentVariableIsSet("PAGEWARDEN_PROBE_ISSUES")) {
        // Each kind's pages, a million of them for some on a large crawl.
        pw::IssuesView *issues = window.tabs()->issuesView();
        window.tabs()->setCurrentIndex(0);
        const size_t before = gaps.size();
        const int passes = qEnvironmentVariableIntValue("PAGEWARDEN_PROBE_ISSUES");
        for (int pass = 0; pass < passes; ++pass) {
            for (int row = 0; row < issues->issues()->rowCount(); ++row) {
                issues->issuesList()->selectRow(row);
                tool.waitUntilSettled(600000);
                std::printf("issue %s: %d pages\n",
                            qPrintable(issues->issues()
                                           ->index(row, pw::IssuesModel::IssueColumn)
                                           .data()
                                           .toString()),
                            issues->pages()->rowCount());
            }
        }
        const qint64 worst = gaps.size() > before
                                 ? *std::max_element(gaps.begin() + qsizetype(before), gaps.end())
                                 : 0;
        std::printf("worst stall while issues were selected: %lld ms\n", worst);
    }
    probe.stop();
    const qint64 total = clock.elapsed();
    std::sort(gaps.begin(), gaps.end());
    const auto over = [&](qint64 ms) {
        return std::count_if(gaps.begin(), gaps.end(), [ms](qint64 g) { return g > ms; });
    };
    std::printf("settled: %s\n", settled ? "yes" : "no");
    std::printf("pages: %lld\n", qint64(window.records().internalUrls.size()));
    std::printf("status: %s | %s | %s\n", qPrintable(window.statusPanels()->text(0)),
                qPrintable(window.statusPanels()->text(2)),
                qPrintable(window.statusPanels()->text(3)));
    std::printf("wall time: %.1f s, probe ticks: %zu\n", total / 1000.0, gaps.size());
    if (!gaps.empty()) {
        std::printf("worst stall: %lld ms, p99: %lld ms, p999: %lld ms\n", gaps.back(),
                    gaps[size_t(gaps.size() * 0.99)], gaps[size_t(gaps.size() * 0.999)]);
        std::printf("ticks later than 50 ms: %lld, later than 100 ms: %lld\n", qint64(over(50)),
                    qint64(over(100)));
    }
    if (refreshes.size() > 1) {
        // The last refresh is the completion's; the others are the five-second ticks.
        qint64 sum = 0, worst = 0;
        for (size_t i = 0; i + 1 < refreshes.size(); ++i) {
            sum += refreshes[i].total;
            worst = std::max(worst, refreshes[i].total);
        }
        const size_t ticks = refreshes.size() - 1;
        std::printf("refresh ticks: %zu, CPU mean %.1f ms, worst %.1f ms; completion %.1f ms\n",
                    ticks, sum / 1000.0 / double(ticks), worst / 1000.0,
                    refreshes.back().total / 1000.0);
    }
    return settled ? 0 : 1;
}
