// The window's side of the settings: every control and menu item reads its key at start and
// writes it, with a save of the whole file, at each change.
#include "option_rows.h"
#include "session/crawl_session.h"
#include "settings/settings.h"
#include "url_row.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Overwrites the file with a [Settings] group header followed by body, so body must bring its own
// CRLF line ends. ASSERT_TRUE in a void helper returns only from this helper, so a failed open
// does not stop the calling test.
void WriteSettings(const QString &path, const QByteArray &body)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\r\n" + body);
}

} // namespace

// With no settings file, every control and menu item must come up with its built-in value, and
// opening the window must not create the file.
TEST(SettingsWindow, AbsentFileGivesTheBuiltInOptions)
{
    WindowFixture f;
    TAppForm &w = f.open();
    const MainMenu &m = w.menu();

    EXPECT_FALSE(w.urlRow()->showOptions()->isChecked());
    EXPECT_FALSE(w.optionRows()->isVisibleTo(&w)) << "options hidden";
    EXPECT_TRUE(w.scopeRow()->domainName()->isChecked());
    EXPECT_EQ(w.scopeRow()->pageLimit()->value(), 100);
    EXPECT_EQ(w.optionRows()->connectionTimeout()->text(), "10000");
    EXPECT_EQ(w.optionRows()->responseTimeout()->text(), "10000");
    // The built-in agent is the second entry of BuiltInAgents, not the first.
    EXPECT_EQ(w.optionRows()->userAgent()->currentText(), BuiltInAgents().at(1));
    EXPECT_TRUE(m.databaseFile->isChecked());
    EXPECT_TRUE(m.openSslV1->isChecked());
    // These six toggles default to on; removeQueryStringLinks is the one toggle checked here that
    // defaults to off.
    for (QAction *on : {m.displayUnfinishedResults, m.displayWordCount, m.stripHtmlMarkup,
                        m.followRedirects, m.removeAnchorLinks, m.verifyCertificates})
        EXPECT_TRUE(on->isChecked()) << on->text().toStdString();
    EXPECT_FALSE(m.removeQueryStringLinks->isChecked()) << "an absent key keeps query strings";
    // The menu default must also reach the live flags that a crawl reads, not only the check mark.
    EXPECT_FALSE(w.records().live->removeQueryString);
    EXPECT_FALSE(QFile::exists(f.settingsFile())) << "reading alone writes nothing";
}

TEST(SettingsWindow, EachChangeWritesItsKeyToTheFile)
{
    WindowFixture f;
    TAppForm &w = f.open();
    const MainMenu &m = w.menu();
    const QString file = f.settingsFile();

    // One step of the table: an action on a control or menu item, the key it must write, and the
    // text expected in the file right after it.
    struct Change {
        const char *key;
        std::function<void()> act;
        QString stored;
    };
    // Order matters. ShowOptions is clicked first so the options are visible at the end. Domain is
    // set to Subdomain and back to Full, so both stored values are seen. Each menu toggle starts
    // from its built-in state, so one trigger flips it.
    const std::vector<Change> changes = {
        {"ShowOptions", [&] { w.urlRow()->showOptions()->click(); }, "1"},
        {"Domain", [&] { w.scopeRow()->subdomainName()->click(); }, "Subdomain"},
        {"Domain", [&] { w.scopeRow()->domainName()->click(); }, "Full"},
        {"PageLimit", [&] { w.scopeRow()->pageLimit()->setValue(250); }, "250"},
        {"ConnectionTimeout",
         [&] {
             // Clearing first makes the typed text the whole value. Typing "25x00" must store
             // "2500", so the x is not accepted by the field.
             w.optionRows()->connectionTimeout()->clear();
             QTest::keyClicks(w.optionRows()->connectionTimeout(), "25x00");
         },
         "2500"},
        {"ResponseTimeout", [&] { w.optionRows()->responseTimeout()->setText("7"); }, "7"},
        {"Agent", [&] { w.optionRows()->userAgent()->setCurrentIndex(4); }, BuiltInAgents().at(4)},
        {"IgnoreExtensions", [&] { w.optionRows()->ignoreExtensions()->setText("png css"); },
         "png css"},
        {"IgnoreURLs", [&] { w.optionRows()->ignoreUrls()->setPlainText("a*\nb*\nc*"); },
         "a*#13#10b*#13#10c*"},
        {"StartURL", [&] { w.urlRow()->urlBox()->setEditText("http://typed.test/"); },
         "http://typed.test/"},
        {"DatabaseLocation", [&] { m.databaseMemory->trigger(); }, "Memory"},
        {"OpenSSL", [&] { m.openSslV3->trigger(); }, "3"},
        {"DisplayUnfinishedResults", [&] { m.displayUnfinishedResults->trigger(); }, "OFF"},
        {"DisplayWordCount", [&] { m.displayWordCount->trigger(); }, "OFF"},
        {"StripHtmlMarkup", [&] { m.stripHtmlMarkup->trigger(); }, "OFF"},
        {"FollowRedirects", [&] { m.followRedirects->trigger(); }, "OFF"},
        {"RemoveAnchors", [&] { m.removeAnchorLinks->trigger(); }, "0"},
        {"RemoveQueryString", [&] { m.removeQueryStringLinks->trigger(); }, "1"},
        {"VerifyCertificates", [&] { m.verifyCertificates->trigger(); }, "OFF"},
    };
    // The file is read right after each action, so each change must be written to disk before the
    // action returns.
    for (const Change &change : changes) {
        change.act();
        EXPECT_EQ(StoredSetting(file, change.key), change.stored) << change.key;
    }

    // The toggles reach the flags a running crawl reads.
    const CrawlLiveFlags &live = *w.records().live;
    EXPECT_FALSE(live.displayWordCount);
    EXPECT_FALSE(live.stripHtmlMarkup);
    EXPECT_FALSE(live.followRedirects);
    EXPECT_FALSE(live.removeAnchors);
    EXPECT_TRUE(live.removeQueryString);
    EXPECT_TRUE(w.optionRows()->isVisibleTo(&w));
}

// The body also carries odd values, to pin down how each key is parsed: text in a number field, an
// agent outside the built-in list, and yes/off in place of the usual encodings.
TEST(SettingsWindow, StoredValuesComeBackAtTheNextStart)
{
    WindowFixture f;
    WriteSettings(f.settingsFile(), "StartURL=http://stored.test/\r\n"
                                    "ShowOptions=1\r\n"
                                    "Domain=Subdomain\r\n"
                                    "PageLimit=77\r\n"
                                    "ConnectionTimeout=abc\r\n"
                                    "Agent=MyAgent/1.0\r\n"
                                    "IgnoreURLs=one#13#10two#13#10three\r\n"
                                    "DatabaseLocation=Memory\r\n"
                                    "OpenSSL=3\r\n"
                                    "RemoveAnchors=yes\r\n"
                                    "RemoveQueryString=yes\r\n"
                                    "FollowRedirects=off\r\n"
                                    "DisplayWordCount=OFF\r\n");
    TAppForm &w = f.open();
    const MainMenu &m = w.menu();

    EXPECT_EQ(w.urlRow()->urlText(), "http://stored.test/");
    EXPECT_TRUE(w.optionRows()->isVisibleTo(&w));
    EXPECT_TRUE(w.scopeRow()->subdomainName()->isChecked());
    EXPECT_EQ(w.scopeRow()->pageLimit()->value(), 77);
    EXPECT_EQ(w.optionRows()->connectionTimeout()->text(), "abc") << "kept as typed";
    EXPECT_EQ(w.optionRows()->userAgent()->currentText(), "MyAgent/1.0");
    // The #13#10 markers are turned back into line breaks in the list.
    EXPECT_EQ(w.optionRows()->ignoreUrls()->toPlainText(), "one\ntwo\nthree");
    EXPECT_TRUE(m.databaseMemory->isChecked());
    EXPECT_TRUE(m.openSslV3->isChecked());
    EXPECT_TRUE(m.removeAnchorLinks->isChecked()) << "anything but 0 is on";
    EXPECT_FALSE(m.removeQueryStringLinks->isChecked()) << "anything but 1 is off";
    EXPECT_TRUE(m.followRedirects->isChecked()) << "only OFF in capitals is off";
    EXPECT_FALSE(m.displayWordCount->isChecked());
    EXPECT_FALSE(w.records().live->displayWordCount);
    // The file still says 77 only because nothing rewrote it while the stored value was applied.
    EXPECT_EQ(StoredSetting(f.settingsFile(), "PageLimit"), "77")
        << "applying the limit does not write it";
}

// Keys the window does not own, including one with an empty value, must survive the rewrite that
// each change triggers.
TEST(SettingsWindow, KeysOfOtherPartsSurviveASave)
{
    WindowFixture f;
    WriteSettings(f.settingsFile(), "ReportHeader=My header\r\nLanguageFile=\r\n");
    TAppForm &w = f.open();
    w.menu().followRedirects->trigger();
    EXPECT_EQ(StoredSetting(f.settingsFile(), "ReportHeader"), "My header");
    EXPECT_EQ(StoredSetting(f.settingsFile(), "FollowRedirects"), "OFF");
}

TEST(SettingsWindow, NormalPlacementIsRestoredAndMovesAreSaved)
{
    WindowFixture f;
    // A stored Normal placement of 760 by 640 at (40, 30) is what the second window must take up.
    WriteSettings(f.settingsFile(), "Left=40\r\nTop=30\r\nWidth=760\r\nHeight=640\r\n"
                                    "WindowState=Normal\r\n");
    TAppForm &w = f.open();
    // The first window is closed so that a second one, built over the same environment and log,
    // starts from the stored file.
    w.close();
    TAppForm fresh(f.environment, std::make_unique<RecordingDesktop>(f.log));
    fresh.showAsStored();
    // A non-empty working file is taken as the sign that startup has finished and the placement
    // has been applied.
    WaitUntil([&] { return !fresh.workingFile().isEmpty(); });
    EXPECT_FALSE(fresh.isMaximized());
    EXPECT_EQ(fresh.size(), QSize(760, 640));

    // A resize counts as a change and writes Width, Height and WindowState at once.
    fresh.resize(720, 600);
    EXPECT_EQ(StoredSetting(f.settingsFile(), "Width"), "720");
    EXPECT_EQ(StoredSetting(f.settingsFile(), "Height"), "600");
    EXPECT_EQ(StoredSetting(f.settingsFile(), "WindowState"), "Normal");
    // fresh is a local object and is not owned by the fixture, so it is closed here.
    fresh.close();
}

TEST(SettingsWindow, ResetToDefaultsAsksThenDeletesTheFilesAndRestarts)
{
    WindowFixture f;
    TAppForm &w = f.open();
    // A toggle is triggered first, so the settings file exists before the reset.
    w.menu().followRedirects->trigger();
    QFile history(QDir(f.settingsFolder()).filePath("history.txt"));
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.write("http://a.test/\r\n");
    history.close();

    // Declining must leave both files in place and start no new instance. The log records the
    // dialog title together with its text.
    f.log->confirmAnswer = false;
    w.menu().resetToDefaults->trigger();
    EXPECT_EQ(f.log->confirmations, QStringList{"Confirmation: Reset every setting and the URL "
                                                "history to their defaults and restart?"});
    EXPECT_TRUE(QFile::exists(f.settingsFile()));
    EXPECT_TRUE(f.log->instances.empty());

    // Accepting deletes the settings file and the URL history, starts one new instance with no
    // arguments, and hides this window.
    f.log->confirmAnswer = true;
    w.menu().resetToDefaults->trigger();
    EXPECT_FALSE(QFile::exists(f.settingsFile()));
    EXPECT_FALSE(history.exists());
    ASSERT_EQ(f.log->instances.size(), 1u);
    EXPECT_TRUE(f.log->instances.front().isEmpty()) << "restarted without arguments";
    EXPECT_FALSE(w.isVisible());
    // The closing window must not save its settings again after the reset has deleted them.
    EXPECT_FALSE(QFile::exists(f.settingsFile())) << "closing wrote nothing back";
}
