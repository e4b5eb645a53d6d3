// "Check Status Codes" on the Links tab: each link target probed once, rows repainted as the
// statuses arrive, STOP between targets, the controls restored at the end.
#include "local_http_server.h"
#include "option_rows.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "status_check_control.h"
#include "status_panels.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

// Each test gets its own local server, whose routes answer 200, 301 to /ok, and a 300 ms delayed
// 200 that counts its requests. It also gets its own window fixture. The tests open a saved
// project whose Links list holds chosen targets.
class StatusCheckWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        server.get("/ok", Respond(200, "<p>ok</p>"));
        server.get("/moved", Redirect(301, "/ok"));
        server.get("/slow", [this](const httplib::Request &, httplib::Response &res) {
            // Requests are handled on the server's thread while the test thread reads the count,
            // so the counter is atomic.
            ++slowRequests;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/html");
        });
        server.start();
    }

    // A project whose Links list holds these targets, most frequent first.
    TAppForm &openWithLinks(const QStringList &targets)
    {
        ProjectFile project;
        project.page("http://site.test/", "Home");
        // Target i is linked targets.size() - i times, so for three targets the counts are 3, 2
        // and 1. Row i of the Links list is then target i, which status() relies on.
        for (int i = 0; i < targets.size(); ++i)
            for (int n = 0; n < targets.size() - i; ++n)
                project.link("http://site.test/", targets[i], "a");
        const QString path = QDir(f.settingsFolder()).filePath("links.db");
        QString error;
        // EXPECT rather than ASSERT, because this helper returns a reference.
        EXPECT_TRUE(project.save(path, &error)) << error.toStdString();
        f.environment.commandLine = path;
        TAppForm &w = f.open();
        EXPECT_TRUE(WaitUntil([&] {
            return w.tabs()->list(ResultTab::Links)->model()->rowCount() == targets.size() &&
                   !w.refreshController()->isBusy();
        }));
        return w;
    }

    QString status(TAppForm &w, int row)
    {
        // Column 3 of the Links list holds the checked status.
        return w.tabs()->list(ResultTab::Links)->model()->index(row, 3).data().toString();
    }

    bool idle(TAppForm &w)
    {
        // The label returns before the checker finishes, so both conditions are needed.
        return w.tabs()->checkStatusButton()->text() == "Check Status Codes" &&
               !w.statusCheck()->isRunning();
    }

    LocalHttpServer server;
    std::atomic<int> slowRequests{0};
    WindowFixture f;
};

} // namespace

TEST_F(StatusCheckWindow, EveryTargetGetsItsStatusAndTheControlsComeBack)
{
    // Three targets: the delayed 200, the 301, and a local port with nothing listening.
    TAppForm &w = openWithLinks({server.url("/slow"), server.url("/moved"),
                                 QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLocalPort())});
    QPushButton *button = w.tabs()->checkStatusButton();
    button->click();
    // The checker's first hand-over to the window, while the slow target is requested.
    ASSERT_TRUE(WaitUntil([&] { return button->text() == "STOP"; }));
    EXPECT_FALSE(w.urlRow()->startButton()->isEnabled());
    EXPECT_EQ(w.statusPanels()->text(3), "Checking Status Codes...");
    // The refresh timer is stopped during the check.
    EXPECT_FALSE(w.refreshController()->timerActive())
        << "no refresh rebuilds the list under the checker";

    ASSERT_TRUE(WaitUntil([&] { return idle(w); }));
    EXPECT_EQ(status(w, 0), "200");
    EXPECT_EQ(status(w, 1), "301") << "the first stack does not follow redirects";
    EXPECT_EQ(status(w, 2), "-1") << "no answer";
    EXPECT_TRUE(w.urlRow()->startButton()->isEnabled());
    EXPECT_EQ(w.statusPanels()->text(3), "");
    // A check that ends on its own beeps once.
    EXPECT_EQ(f.log->beeps, 1);

    // A second press finds nothing left to check.
    const int before = f.log->beeps;
    // Every target already has a status, so the second check sends no request and only beeps
    // again.
    button->click();
    ASSERT_TRUE(WaitUntil([&] { return idle(w); }));
    EXPECT_EQ(f.log->beeps, before + 1);
    EXPECT_EQ(status(w, 0), "200");
}

TEST_F(StatusCheckWindow, StopEndsTheCheckBetweenTargetsAndAPressResumes)
{
    TAppForm &w = openWithLinks({server.url("/slow"), server.url("/ok")});
    // With one thread, /ok stays queued behind /slow, so the stop falls between the two targets.
    w.scopeRow()->threads()->setValue(1); // one request at a time: /ok waits behind /slow
    QPushButton *button = w.tabs()->checkStatusButton();
    button->click();
    ASSERT_TRUE(WaitUntil([&] { return slowRequests.load() == 1; }));
    QProgressBar *bar = w.statusPanels()->progressBar();
    EXPECT_TRUE(bar->isVisible());
    // The bar counts this check's two targets, not the crawl's pages.
    EXPECT_EQ(bar->text(), "0 / 2") << "the check counts its own targets";
    button->click(); // STOP: the slow request still completes
    ASSERT_TRUE(WaitUntil([&] { return idle(w); }));
    EXPECT_EQ(status(w, 0), "200");
    EXPECT_EQ(status(w, 1), "") << "not requested after the stop";
    EXPECT_FALSE(bar->isVisible());

    button->click();
    ASSERT_TRUE(WaitUntil([&] { return idle(w); }));
    EXPECT_EQ(status(w, 1), "200");
    // The second check requests only /ok; /slow keeps its status and is not fetched again.
    EXPECT_EQ(slowRequests.load(), 1) << "the checked target is passed over";
}

TEST_F(StatusCheckWindow, ClosingTheWindowDuringACheckStopsItAfterTheRequestUnderWay)
{
    TAppForm &w = openWithLinks({server.url("/slow"), server.url("/ok")});
    w.tabs()->checkStatusButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return slowRequests.load() == 1; }));
    // The checker's end waits for the window: the closing window must not wait for it in turn.
    f.close();
    EXPECT_EQ(f.log->beeps, 0) << "nothing is handed over to a closed window";
    EXPECT_TRUE(f.log->messages.empty());
}
