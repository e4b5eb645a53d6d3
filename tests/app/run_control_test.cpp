// Start, Stop and completion of a crawl driven from the URL box, against a site served on
// 127.0.0.1: the status bar, the tabs, the history and the settings it leaves.
#include "history/url_history.h"
#include "local_http_server.h"
#include "models/grouped_list_model.h"
#include "models/summary_model.h"
#include "option_rows.h"
#include "refresh_controller.h"
#include "report_list.h"
#include "result_tabs.h"
#include "run_control.h"
#include "status_panels.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

// The title appears in both the title and h1, and each link becomes one anchor followed by a
// space.
std::string Page(const std::string &title, const std::vector<std::string> &links)
{
    std::string html =
        "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>";
    for (const std::string &link : links)
        html += "<a href=\"" + link + "\">" + link + "</a> ";
    return html + "</body></html>";
}

class RunControlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The four internal pages /, /a.html, /b/ and /b/c.html link only among themselves, plus
        // one external host under .invalid, so a crawl from / finds four pages and five links.
        site.get("/", Respond(200, Page("Home", {"/a.html", "/b/", "http://other.invalid/"})));
        site.get("/a.html", Respond(200, Page("A", {"/", "/b/"})));
        site.get("/b/", Respond(200, Page("B", {"/b/c.html"})));
        site.get("/b/c.html", Respond(200, Page("C", {"/a.html"})));
        site.get("/moved", Redirect(301, "/a.html"));
        site.get("/slow/", Respond(200, Page("Slow", {"/slow/1", "/slow/2", "/slow/3"})));
        // Each of /slow/1 to /slow/3 counts the request, then waits up to one second (50 rounds of
        // 20 ms) unless released.
        site.get("/slow/[0-9]", [this](const httplib::Request &, httplib::Response &res) {
            ++slowRequests;
            for (int i = 0; i < 50 && !released; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content(Page("Late", {}), "text/html");
        });
        site.start();
    }
    // Releasing here lets held requests finish before the server and window are destroyed.
    void TearDown() override { released = true; }

    // Types the text into the URL box and presses Enter there, as the keyboard does: the
    // keys go to the box, which hands them to its line edit.
    void typeAndEnter(TAppForm &w, const QString &text)
    {
        QComboBox *box = w.urlRow()->urlBox();
        // Clearing first keeps earlier text out of the new URL.
        box->lineEdit()->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Ended through STOP.
    bool stopped(TAppForm &w)
    {
        // Idle alone cannot tell a stop from a completion, so the status panel text is checked
        // too.
        return w.runControl()->state() == RunControl::State::Idle &&
               w.statusPanels()->text(3) == "Stopped";
    }

    bool completed(TAppForm &w)
    {
        return w.runControl()->state() == RunControl::State::Idle &&
               w.statusPanels()->text(3) == "Completed";
    }

    static QString cell(const QAbstractItemModel *model, int row, int column)
    {
        return model->index(row, column).data().toString();
    }

    LocalHttpServer site;
    std::atomic<int> slowRequests{0};
    std::atomic<bool> released{false};
    WindowFixture f;
};

} // namespace

TEST_F(RunControlTest, ACrawlStartedFromTheUrlBoxRunsToCompletion)
{
    TAppForm &w = f.open();
    const QString typed = QStringLiteral("127.0.0.1:%1/").arg(site.port());
    const QString start = "http://" + typed;
    typeAndEnter(w, typed);
    EXPECT_EQ(w.urlRow()->startButton()->text(), "STOP");
    EXPECT_FALSE(w.scopeRow()->isEnabled()) << "options locked while crawling";
    EXPECT_FALSE(w.optionRows()->isEnabled());
    EXPECT_EQ(w.statusPanels()->text(3), "Loading: " + start);

    ASSERT_TRUE(WaitUntil([&] { return completed(w); }));
    EXPECT_EQ(w.urlRow()->urlText(), start) << "crawled with http:// in front";
    EXPECT_EQ(w.urlRow()->startButton()->text(), "Start");
    EXPECT_TRUE(w.urlRow()->startButton()->isEnabled());
    EXPECT_TRUE(w.scopeRow()->isEnabled());
    // A normal completion beeps once.
    EXPECT_EQ(f.log->beeps, 1);
    // Total counts the four internal pages; the external link is not among them.
    EXPECT_EQ(w.statusPanels()->text(0), "Total URLs: 4");
    EXPECT_TRUE(w.statusPanels()->text(1).startsWith("4 / 4"))
        << w.statusPanels()->text(1).toStdString();
    EXPECT_TRUE(w.statusPanels()->text(2).startsWith("Time: "));
    EXPECT_TRUE(w.statusPanels()->text(2).endsWith(" sec"));
    EXPECT_TRUE(w.tabs()->exportReportButton()->isEnabled());

    ResultTabs *tabs = w.tabs();
    const QAbstractItemModel *pages = tabs->list(ResultTab::InternalUrls)->model();
    ASSERT_EQ(pages->rowCount(), 4);
    EXPECT_EQ(cell(pages, 0, 0), start);
    EXPECT_EQ(cell(pages, 0, 3), "200");
    EXPECT_EQ(tabs->list(ResultTab::Categories)->model()->rowCount(), 1);
    // The single category is b, the one folder in the site.
    EXPECT_EQ(cell(tabs->list(ResultTab::Categories)->model(), 0, 0), "b");
    EXPECT_EQ(tabs->groupedModel(ResultTab::Titles)->rowCount(), 4);
    EXPECT_EQ(tabs->list(ResultTab::Links)->model()->rowCount(), 5)
        << "four pages and the external link";
    EXPECT_EQ(cell(tabs->summaryModel(), 0, 1), "4");
    // Summary row 0 holds the four internal URLs; row 1 holds 5, as many as the Links tab rows.
    EXPECT_EQ(cell(tabs->summaryModel(), 1, 1), "5");

    // After completion the start URL is in the history file, the URL box list and the StartURL
    // setting.
    EXPECT_EQ(readHistoryFile(historyFilePath(f.settingsFolder())), QStringList{start});
    EXPECT_EQ(w.urlRow()->history(), QStringList{start});
    EXPECT_EQ(StoredSetting(f.settingsFile(), "StartURL"), start);
    EXPECT_FALSE(w.refreshController()->timerActive()) << "the refresh stops with the crawl";
}

TEST_F(RunControlTest, StopEndsTheCrawlThroughStoppingWithABeep)
{
    TAppForm &w = f.open();
    // One request at a time, so that "no page after the stop" counts requests.
    w.scopeRow()->threads()->setValue(1);
    typeAndEnter(w, site.url("/slow/"));
    // Waiting for the first slow request means Stop is pressed during a held download.
    ASSERT_TRUE(WaitUntil([&] { return slowRequests.load() >= 1; }));
    QProgressBar *bar = w.statusPanels()->progressBar();
    ASSERT_TRUE(WaitUntil([&] { return bar->isVisible() && bar->maximum() == 4; }))
        << "pages done of the four admitted";
    QToolButton *button = w.urlRow()->startButton();
    // Stop turns the button into a disabled "Stopping..." until the crawler has ended.
    button->click();
    EXPECT_EQ(button->text(), "Stopping...");
    EXPECT_FALSE(button->isEnabled());
    button->click(); // a click while stopping does nothing

    // Five seconds is longer than one held response, which releases itself after about one second.
    ASSERT_TRUE(WaitUntil([&] { return stopped(w); }, 5000))
        << "the slow download is cut; " << w.statusPanels()->text(3).toStdString();
    EXPECT_EQ(button->text(), "Start");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(f.log->beeps, 1);
    // With one thread, at most two of the three slow pages were requested.
    EXPECT_LT(slowRequests.load(), 3) << "no page after the stop is fetched";
}

TEST_F(RunControlTest, WithoutUnfinishedResultsTheGroupedTabsFillAtTheEnd)
{
    TAppForm &w = f.open();
    // Triggering the entry turns off unfinished results, so no refresh timer runs during the
    // crawl.
    w.menu().displayUnfinishedResults->trigger();
    typeAndEnter(w, site.url("/slow/"));
    ASSERT_TRUE(WaitUntil([&] {
        return w.tabs()->list(ResultTab::InternalUrls)->model()->rowCount() == 4;
    })) << "the page list grows during the crawl either way";
    EXPECT_FALSE(w.refreshController()->timerActive());
    // Titles stay empty while the crawl runs and are filled only when it ends.
    EXPECT_EQ(w.tabs()->groupedModel(ResultTab::Titles)->rowCount(), 0);

    w.urlRow()->startButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return stopped(w); }, 5000));
    const GroupedListModel *titles = w.tabs()->groupedModel(ResultTab::Titles);
    // The three queued pages share the placeholder row, and the start page has its own.
    ASSERT_EQ(titles->rowCount(), 2);
    EXPECT_EQ(cell(titles, 0, 0), "<Not Checked Yet>") << "pages still queued at the stop";
    EXPECT_EQ(cell(titles, 1, 0), "Slow");
}

TEST_F(RunControlTest, ARedirectingStartUrlIsReplacedByItsTarget)
{
    TAppForm &w = f.open();
    typeAndEnter(w, site.url("/moved"));
    // /moved answers 301 to /a.html, and both the box and the history take the target.
    ASSERT_TRUE(WaitUntil([&] { return completed(w); }));
    EXPECT_EQ(w.urlRow()->urlText(), site.url("/a.html"));
    EXPECT_EQ(readHistoryFile(historyFilePath(f.settingsFolder())).value(0), site.url("/a.html"));
}

TEST_F(RunControlTest, AUrlOnTheCommandLineIsCrawledAtOnce)
{
    // Set before open, so the crawl starts with no typing.
    f.environment.commandLine = site.url("/b/");
    TAppForm &w = f.open();
    ASSERT_TRUE(WaitUntil([&] { return completed(w); }));
    const QAbstractItemModel *pages = w.tabs()->list(ResultTab::InternalUrls)->model();
    // From /b/ the links lead to c.html, a.html and /, so all four pages are reached.
    EXPECT_EQ(pages->rowCount(), 4);
    EXPECT_EQ(cell(pages, 0, 0), site.url("/b/"));
}

TEST_F(RunControlTest, ADatabaseThatCannotOpenLeavesTheWindowIdle)
{
    // A template path to a missing file makes the database fail to open when the crawl starts.
    f.environment.templatePath = QDir(f.settingsFolder()).filePath("no-template.db");
    TAppForm &w = f.open();
    typeAndEnter(w, site.url("/"));
    ASSERT_EQ(f.log->messages.size(), 1u);
    // The failure shows one message, then the window is idle with options unlocked and no history
    // line written.
    EXPECT_TRUE(f.log->messages[0].text.startsWith("Exception raised with message:\r\r"));
    EXPECT_EQ(w.urlRow()->startButton()->text(), "Start");
    EXPECT_TRUE(w.scopeRow()->isEnabled());
    EXPECT_TRUE(w.optionRows()->isEnabled());
    EXPECT_EQ(w.runControl()->state(), RunControl::State::Idle);
    EXPECT_TRUE(readHistoryFile(historyFilePath(f.settingsFolder())).isEmpty());
}

TEST_F(RunControlTest, ACrawlEndedByAnErrorCompletesSilentlyThenSaysWhy)
{
    TAppForm &w = f.open();
    // "[x" is an invalid mask; the crawl ends completed without a beep, and the reason comes in
    // one ERROR message.
    w.optionRows()->ignoreUrls()->setPlainText("[x");
    typeAndEnter(w, site.url("/"));
    ASSERT_TRUE(WaitUntil([&] { return completed(w); }));
    EXPECT_EQ(f.log->beeps, 0) << "completion without a beep";
    EXPECT_EQ(w.urlRow()->startButton()->text(), "Start");
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages[0].caption, "ERROR");
    EXPECT_EQ(f.log->messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(f.log->messages[0].text, "'[x' is an invalid mask at (3)");
}

TEST_F(RunControlTest, ClosingTheWindowDuringACrawlStopsItAndRemovesTheWorkingFile)
{
    TAppForm &w = f.open();
    typeAndEnter(w, site.url("/slow/"));
    ASSERT_TRUE(WaitUntil([&] { return slowRequests.load() >= 1; }));
    const QString workingFile = w.workingFile();
    // The working file exists while the crawl runs.
    EXPECT_TRUE(QFile::exists(workingFile));
    // The crawler waits for calls that only the closing window can run: no deadlock.
    f.close();
    EXPECT_FALSE(QFile::exists(workingFile));
    EXPECT_TRUE(f.log->messages.empty());
}

TEST_F(RunControlTest, AWorkingFileNameIsTakenAtOnceAndGivenBackUnused)
{
    TAppForm &w = f.open();
    const QString workingFile = w.workingFile();
    // The working file already exists before any crawl.
    EXPECT_TRUE(QFile::exists(workingFile)) << "no instance starting now can draw it";
    f.close();
    EXPECT_FALSE(QFile::exists(workingFile));
}

TEST_F(RunControlTest, TheStatusCheckWaitsForTheCrawlToEnd)
{
    TAppForm &w = f.open();
    typeAndEnter(w, site.url("/slow/"));
    ASSERT_TRUE(WaitUntil([&] { return slowRequests.load() >= 1; }));
    // A status check during a crawl only shows the warning; the crawl is then stopped so the test
    // ends idle.
    w.tabs()->checkStatusButton()->click();
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages[0].caption, "Warning");
    EXPECT_EQ(f.log->messages[0].text, "You can check status codes after operation stops!");
    w.urlRow()->startButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return stopped(w); }, 5000));
}

TEST_F(RunControlTest, TwoWindowsOnOneSettingsFolderKeepBothHistoryLines)
{
    TAppForm &first = f.open();
    // A second window on the same environment shares the settings folder and log but draws its own
    // working file.
    TAppForm second(f.environment, std::make_unique<RecordingDesktop>(f.log));
    second.show();
    // The working file name stays empty until the shown window has drawn one.
    ASSERT_TRUE(WaitUntil([&] { return !second.workingFile().isEmpty(); }));
    EXPECT_NE(first.workingFile(), second.workingFile()) << "each window its own working file";

    typeAndEnter(first, site.url("/a.html"));
    typeAndEnter(second, site.url("/b/"));
    ASSERT_TRUE(WaitUntil([&] { return completed(first) && completed(second); }));
    QStringList history = readHistoryFile(historyFilePath(f.settingsFolder()));
    // The two crawls can end in either order, so the lines are sorted before comparing.
    history.sort();
    EXPECT_EQ(history, QStringList({site.url("/a.html"), site.url("/b/")}));
    second.close();
}

TEST_F(RunControlTest, AStartPageWithoutAnswerIsSaidInTheStatusBarAndAMessage)
{
    TAppForm &w = f.open();
    // UnusedLocalPort gives a port nothing listens on, so the start page cannot be fetched.
    const QString start = QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLocalPort());
    typeAndEnter(w, start);
    ASSERT_TRUE(WaitUntil([&] { return w.runControl()->state() == RunControl::State::Idle; }));
    const QString status = w.statusPanels()->text(3);
    EXPECT_TRUE(status.startsWith("The start page could not be fetched: ")) << status.toStdString();
    EXPECT_GT(status.size(), QString("The start page could not be fetched: ").size())
        << "the fetch's reason follows";
    ASSERT_EQ(f.log->messages.size(), 1u);
    EXPECT_EQ(f.log->messages[0].icon, MessageIcon::Warning);
    // The warning repeats the status panel text word for word.
    EXPECT_EQ(f.log->messages[0].text, status);

    // A crawl whose start page answers says nothing of the kind.
    f.log->messages.clear();
    typeAndEnter(w, site.url("/slow/"));
    ASSERT_TRUE(WaitUntil([&] { return slowRequests.load() >= 1; }));
    // Releasing the slow pages lets the crawl complete rather than wait about a second per page.
    released = true;
    ASSERT_TRUE(WaitUntil([&] { return completed(w); }));
    EXPECT_TRUE(f.log->messages.empty());
}
