// Results that no project file holds are offered for saving before they are lost: when the
// window closes and when a new crawl starts; and a crawl in Memory mode can be saved.
#include "local_http_server.h"
#include "main_menu.h"
#include "refresh_controller.h"
#include "run_control.h"
#include "status_panels.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

class UnsavedProject : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        site.get("/", Respond(200, "<title>Home</title><a href=\"/a\">A</a>"));
        site.get("/a", Respond(200, "<title>A</title>"));
        site.start();
    }

    // A finished crawl of the local site; the window then holds results no file holds.
    TAppForm &crawled(bool memory = false)
    {
        TAppForm &w = f.open();
        if (memory)
            w.menu().databaseMemory->trigger();
        crawlAgain(w);
        EXPECT_TRUE(w.windowTitle().endsWith(" - Untitled *")) << w.windowTitle().toStdString();
        return w;
    }

    void crawlAgain(TAppForm &w)
    {
        w.urlRow()->setUrlText(site.url("/"));
        w.urlRow()->startButton()->click();
        ASSERT_TRUE(WaitUntil([&] {
            return w.runControl()->state() == RunControl::State::Idle &&
                   w.statusPanels()->text(3) == "Completed";
        }));
    }

    QString path(const QString &name) const { return QDir(f.settingsFolder()).filePath(name); }

    LocalHttpServer site;
    WindowFixture f;
};

} // namespace

TEST_F(UnsavedProject, ClosingAsksAndEachAnswerDoesWhatItSays)
{
    // Cancel keeps the window open with its results.
    TAppForm &w = crawled();
    f.log->saveAnswer = SaveChoice::Cancel;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(f.log->saveQuestions, QStringList{"Pagewarden: Save the project first?"});

    // Save with a cancelled file dialog keeps it open too; then a saved project closes.
    f.log->saveAnswer = SaveChoice::Save;
    EXPECT_FALSE(w.close());
    f.log->fileAnswers = {path("saved.db")};
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(QFile::exists(path("saved.db")));

    // Discard closes without a file.
    TAppForm &again = crawled();
    f.log->saveQuestions.clear();
    f.log->saveAnswer = SaveChoice::Discard;
    EXPECT_TRUE(again.close());
    EXPECT_EQ(f.log->saveQuestions.size(), 1);
}

TEST_F(UnsavedProject, ANewCrawlAsksAndASavedProjectDoesNot)
{
    TAppForm &w = crawled();
    f.log->saveAnswer = SaveChoice::Cancel;
    w.urlRow()->startButton()->click();
    EXPECT_EQ(w.runControl()->state(), RunControl::State::Idle) << "cancelled: nothing starts";
    EXPECT_EQ(f.log->saveQuestions.size(), 1);

    f.log->saveAnswer = SaveChoice::Save;
    f.log->fileAnswers = {path("first")};
    crawlAgain(w);
    EXPECT_TRUE(QFile::exists(path("first.db")));
    EXPECT_EQ(f.log->saveQuestions.size(), 2);

    // After a save, the results are in the file: the next crawl and the close ask nothing.
    f.log->fileAnswers = {path("second.db")};
    w.menu().saveProjectAs->trigger();
    EXPECT_EQ(w.windowTitle(), "Brenlow - Pagewarden - " + path("second.db"));

    // Both saved files are offered under Recent Projects, newest first; one opens in a
    // further instance.
    w.fillRecentProjects();
    const QList<QAction *> recent = w.menu().recentProjects->actions();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0]->text(), path("second.db"));
    EXPECT_EQ(recent[1]->text(), path("first.db"));
    recent[1]->trigger();
    EXPECT_EQ(f.log->instances.back(), QStringList{path("first.db")});
    f.log->saveAnswer = SaveChoice::Discard;
    crawlAgain(w);
    EXPECT_EQ(f.log->saveQuestions.size(), 2);
    EXPECT_TRUE(w.windowTitle().endsWith(" - Untitled *"));
}

TEST_F(UnsavedProject, AMemoryCrawlIsSavedIntoAFile)
{
    TAppForm &w = crawled(true);
    f.log->fileAnswers = {path("memory")};
    w.menu().saveProjectAs->trigger();
    EXPECT_TRUE(f.log->messages.empty()) << f.log->messages.front().text.toStdString();
    ASSERT_TRUE(QFile::exists(path("memory.db")));

    // The saved file is a project that loads with both pages.
    f.environment.commandLine = path("memory.db");
    TAppForm &loaded = f.open();
    ASSERT_TRUE(WaitUntil([&] { return !loaded.refreshController()->isBusy(); }));
    EXPECT_EQ(loaded.session().records().internalUrls.size(), 2);
}
