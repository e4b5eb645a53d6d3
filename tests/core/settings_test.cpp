/*
 * Checks how Settings reads, writes and keeps an INI file, and how FillCrawlOptions turns its text
 * values into clamped crawl options. Each fixture test writes a file into a fresh temporary
 * folder, builds Settings on it and reads values back. Tests that write let their Settings end in
 * an inner scope before reading the bytes or building a second Settings. The last two tests cover
 * ChooseSettingsFolder and ProgramDataFolder, which pick the folder where the settings file lives.
 */
#include "fetch/user_agents.h"
#include "program_files.h"
#include "settings/settings.h"
#include "settings/settings_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace pw
{
namespace
{

// Returns an empty array when the file cannot be opened, so a missing file compares equal to no
// bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT in this void helper returns only from the helper, not from the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SettingsTest : public ::testing::Test
{
  protected:
    // The fixture is built anew for each test, so every test starts with its own empty folder and
    // no settings file.
    QString iniPath() const { return QDir(dir.path()).filePath(QStringLiteral("settings.ini")); }
    // A settings file holding just these lines of section "Settings".
    Settings withLines(const QByteArray &lines)
    {
        // The section header carries its own CRLF; callers must end each of their lines with one
        // too.
        writeFile(iniPath(), "[Settings]\r\n" + lines);
        return Settings(iniPath());
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(SettingsTest, AbsentFileGivesEveryDefault)
{
    const Settings settings(iniPath());
    EXPECT_EQ(settings.startUrl(), DefaultStartUrl());
    EXPECT_FALSE(settings.showOptions());
    EXPECT_TRUE(settings.removeAnchors());
    EXPECT_FALSE(settings.removeQueryString()); // kept, although the menu item starts checked
    EXPECT_EQ(settings.connectionTimeout(), "10000");
    EXPECT_EQ(settings.responseTimeout(), "10000");
    EXPECT_EQ(settings.agent(), DefaultUserAgent());
    EXPECT_EQ(settings.ignoreExtensions(), DefaultIgnoreExtensions());
    EXPECT_EQ(settings.ignoreUrls(), DefaultIgnoreUrls());
    EXPECT_EQ(settings.pageLimit(), 100);
    EXPECT_EQ(settings.databaseLocation(), DatabaseLocation::File);
    EXPECT_EQ(settings.httpStack(), HttpStack::V1);
    EXPECT_TRUE(settings.displayUnfinishedResults());
    EXPECT_TRUE(settings.displayWordCount());
    EXPECT_TRUE(settings.stripHtmlMarkup());
    EXPECT_TRUE(settings.followRedirects());
    EXPECT_TRUE(settings.verifyCertificates());
    EXPECT_EQ(settings.scope(), CrawlScope::Domain);
    EXPECT_TRUE(settings.windowMaximized());
    EXPECT_FALSE(settings.windowPosition().has_value());
    EXPECT_EQ(settings.feedbackAddress(), "feedback@brenlow.com");
    // Reading alone must not create the file, so only a save brings it into being.
    EXPECT_FALSE(QFile::exists(iniPath())); // reading creates nothing

    // removeQueryString is set to true beforehand to prove that FillCrawlOptions overwrites the
    // live fields, not only fills blanks.
    CrawlOptions options;
    options.live->removeQueryString = true; // must be overwritten
    FillCrawlOptions(settings, &options);
    EXPECT_EQ(options.pageLimit, 100u);
    EXPECT_EQ(options.connectionTimeoutMs, 10000);
    EXPECT_EQ(options.responseTimeoutMs, 10000);
    EXPECT_EQ(options.userAgent, DefaultUserAgent());
    EXPECT_EQ(options.ignoreExtensions, DefaultIgnoreExtensions());
    EXPECT_EQ(options.ignoreUrlMasks, DefaultIgnoreUrls());
    EXPECT_FALSE(options.live->removeQueryString);
    EXPECT_TRUE(options.live->removeAnchors);
}

// Each key has its own spelling rule. RemoveAnchors becomes false on "0"; RemoveQueryString and
// ShowOptions become true on "1" but not on "yes" or "true". FollowRedirects and the display keys
// become false on "OFF", but not on "off" or "no". Enum values match case exactly, so "subdomain"
// and "Memory" differ from "Subdomain" and "memory". PageLimit falls back to 100 when empty,
// non-numeric or overflowing, and is clamped into 1 to 999999999. Key names ignore case and spaces
// around the equals sign. A position needs both Left and Top, and a bad Left reads as 0.
// FeedbackAddress is trimmed, and empty means the default.
TEST_F(SettingsTest, EachKeyReadsByItsOwnRule)
{
    using Check = std::function<bool(const Settings &)>;
    struct Case {
        QByteArray line;
        Check holds;
    };
    const Case cases[] = {
        {"RemoveAnchors=yes", [](auto &s) { return s.removeAnchors(); }},
        {"RemoveAnchors=0", [](auto &s) { return !s.removeAnchors(); }},
        {"RemoveQueryString=yes", [](auto &s) { return !s.removeQueryString(); }},
        {"RemoveQueryString=1", [](auto &s) { return s.removeQueryString(); }},
        {"ShowOptions=true", [](auto &s) { return !s.showOptions(); }},
        {"ShowOptions=1", [](auto &s) { return s.showOptions(); }},
        {"FollowRedirects=off", [](auto &s) { return s.followRedirects(); }},
        {"FollowRedirects=OFF", [](auto &s) { return !s.followRedirects(); }},
        {"DisplayWordCount=OFF", [](auto &s) { return !s.displayWordCount(); }},
        {"StripHtmlMarkup=OFF", [](auto &s) { return !s.stripHtmlMarkup(); }},
        {"DisplayUnfinishedResults=OFF", [](auto &s) { return !s.displayUnfinishedResults(); }},
        {"VerifyCertificates=OFF", [](auto &s) { return !s.verifyCertificates(); }},
        {"VerifyCertificates=no", [](auto &s) { return s.verifyCertificates(); }},
        {"Domain=subdomain", [](auto &s) { return s.scope() == CrawlScope::Domain; }},
        {"Domain=Subdomain", [](auto &s) { return s.scope() == CrawlScope::Subdomain; }},
        {"DatabaseLocation=memory",
         [](auto &s) { return s.databaseLocation() == DatabaseLocation::File; }},
        {"DatabaseLocation=Memory",
         [](auto &s) { return s.databaseLocation() == DatabaseLocation::Memory; }},
        {"OpenSSL=v3", [](auto &s) { return s.httpStack() == HttpStack::V1; }},
        {"OpenSSL=3", [](auto &s) { return s.httpStack() == HttpStack::V3; }},
        {"PageLimit=", [](auto &s) { return s.pageLimit() == 100; }},
        {"PageLimit=abc", [](auto &s) { return s.pageLimit() == 100; }},
        {"PageLimit=99999999999", [](auto &s) { return s.pageLimit() == 100; }},
        {"PageLimit=0", [](auto &s) { return s.pageLimit() == 1; }},
        {"PageLimit=2000000000", [](auto &s) { return s.pageLimit() == 999999999; }},
        {"PageLimit=25000", [](auto &s) { return s.pageLimit() == 25000; }},
        {"pagelimit = 7", [](auto &s) { return s.pageLimit() == 7; }}, // names ignore case
        {"StartURL=", [](auto &s) { return s.startUrl() == DefaultStartUrl(); }},
        {"StartURL=http://x.test/?a=b",
         [](auto &s) { return s.startUrl() == "http://x.test/?a=b"; }},
        {"Agent=", [](auto &s) { return s.agent() == DefaultUserAgent(); }},
        {"WindowState=normal", [](auto &s) { return s.windowMaximized(); }},
        {"WindowState=Normal", [](auto &s) { return !s.windowMaximized(); }},
        {"Left=10", [](auto &s) { return !s.windowPosition().has_value(); }},
        {"Left=abc\r\nTop=5", [](auto &s) { return s.windowPosition() == QPoint(0, 5); }},
        {"Width=wide", [](auto &s) { return s.storedWidth() == 0; }},
        {"FeedbackAddress=",
         [](auto &s) { return s.feedbackAddress() == DefaultFeedbackAddress(); }},
        {"FeedbackAddress= me@x.test ", [](auto &s) { return s.feedbackAddress() == "me@x.test"; }},
    };
    // Every case rewrites the whole file, so no key carries over from the case before; the trace
    // names the line that failed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_TRUE(c.holds(withLines(c.line + "\r\n")));
    }
}

// Threads default to 4 and are clamped into 1 to 32, so 0 gives 1 and 99 gives 32. The rate
// defaults to 0 and is clamped into 0 to 1000, so -3 gives 0 and 5000 gives 1000. Non-numeric text
// falls back to the defaults.
TEST_F(SettingsTest, ThreadsAndRateAreClampedAndReachTheCrawlOptions)
{
    const struct {
        QByteArray lines;
        int threads;
        int rate;
    } cases[] = {
        {"", 4, 0},
        {"Threads=1\r\nMaxUrlsPerSecond=50\r\n", 1, 50},
        {"Threads=0\r\nMaxUrlsPerSecond=-3\r\n", 1, 0},
        {"Threads=99\r\nMaxUrlsPerSecond=5000\r\n", 32, 1000},
        {"Threads=x\r\nMaxUrlsPerSecond=y\r\n", 4, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        writeFile(iniPath(), "[Settings]\r\n" + c.lines);
        const Settings settings(iniPath());
        CrawlOptions options;
        FillCrawlOptions(settings, &options);
        EXPECT_EQ(options.threads, c.threads);
        EXPECT_EQ(options.maxUrlsPerSecond, c.rate);
    }
}

// The timeout is kept as the text read, so the options field can show "abc" again. Only
// FillCrawlOptions converts it, giving 666 for text that is not a number. IgnoreExtensions is
// trimmed at both ends, but its inner spaces stay.
TEST_F(SettingsTest, TimeoutTextIsKeptButAnOddOneCrawlsWith666)
{
    const Settings settings = withLines("ConnectionTimeout=abc\r\nResponseTimeout=2500\r\n"
                                        "IgnoreExtensions=  pdf   zip \r\n");
    EXPECT_EQ(settings.connectionTimeout(), "abc");
    CrawlOptions options;
    FillCrawlOptions(settings, &options);
    EXPECT_EQ(options.connectionTimeoutMs, 666);
    EXPECT_EQ(options.responseTimeoutMs, 2500);
    EXPECT_EQ(options.ignoreExtensions, "pdf   zip");
}

// Saving writes a UTF-8 BOM, turns LF into CRLF and ends each section with a blank line. It keeps
// other sections, keys and values containing '=' as they were, and appends new keys after the
// existing ones in their section.
TEST_F(SettingsTest, FileIsUtf8WithBomAndCrLfAndKeepsOtherKeys)
{
    writeFile(iniPath(), "[Report]\nReportHeader=Acme = best\n[Settings]\nLanguageFile=de.txt\n");
    {
        Settings settings(iniPath());
        settings.setPageLimit(250);
        settings.setAgent(QStringLiteral("Bötchen/1.0"));
    }
    EXPECT_EQ(readAll(iniPath()),
              QByteArray("\xEF\xBB\xBF"
                         "[Report]\r\nReportHeader=Acme = best\r\n\r\n"
                         "[Settings]\r\nLanguageFile=de.txt\r\nPageLimit=250\r\n"
                         "Agent=B\xC3\xB6tchen/1.0\r\n\r\n"));
    // Saves replace the file whole and leave no temporary files behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
    const Settings reread(iniPath());
    EXPECT_EQ(reread.pageLimit(), 250);
    EXPECT_EQ(reread.agent(), QStringLiteral("Bötchen/1.0"));
}

// Line breaks inside the value are stored as #13#10 so the entry stays on one INI line. On
// reading, both CRLF and a lone LF come back as CRLF.
TEST_F(SettingsTest, IgnoreUrlsKeepTheirLinesOnOneIniLine)
{
    {
        Settings settings(iniPath());
        settings.setIgnoreUrls(
            QStringLiteral("http://a.test/x/*\r\nhttp://a.test/y/*\nhttp://a.test/z*"));
    }
    EXPECT_TRUE(readAll(iniPath()).contains(
        "IgnoreURLs=http://a.test/x/*#13#10http://a.test/y/*#13#10http://a.test/z*\r\n"));
    const Settings reread(iniPath());
    EXPECT_EQ(reread.ignoreUrls(), "http://a.test/x/*\r\nhttp://a.test/y/*\r\nhttp://a.test/z*");
}

// The CR LF inside the start URL must not become a line of its own, so DatabaseLocation keeps its
// default on rereading.
TEST_F(SettingsTest, AValueCannotInjectKeysIntoTheFile)
{
    {
        Settings settings(iniPath());
        settings.setStartUrl(QStringLiteral("http://a.test/\r\nDatabaseLocation=Memory"));
    }
    const Settings reread(iniPath());
    EXPECT_EQ(reread.databaseLocation(), DatabaseLocation::File);
    EXPECT_TRUE(reread.startUrl().startsWith(QStringLiteral("http://a.test/")));
}

// Valid UTF-8 decodes as UTF-8; otherwise the bytes are read as Windows-1252, where 0xE9 is é and
// 0x80 is €.
TEST_F(SettingsTest, TextWithoutBomIsUtf8OrElseWindows1252)
{
    EXPECT_EQ(withLines("Agent=caf\xC3\xA9\r\n").agent(), QStringLiteral("café"));
    EXPECT_EQ(withLines("Agent=caf\xE9 \x80\r\n").agent(), QStringLiteral("café €"));
}

// setWindowNormal stores position and size, and the later setWindowPosition replaces only the
// position. Negative coordinates survive the round trip. setWindowMaximized reaches the file,
// since a new Settings on the same path sees it.
TEST_F(SettingsTest, WindowValuesWrittenAsTheWindowDoes)
{
    {
        Settings settings(iniPath());
        settings.setWindowNormal(10, 20, 800, 600);
        settings.setWindowPosition(-5, 7);
    }
    Settings reread(iniPath());
    EXPECT_EQ(reread.windowPosition(), QPoint(-5, 7));
    EXPECT_EQ(reread.storedWidth(), 800);
    EXPECT_EQ(reread.storedHeight(), 600);
    EXPECT_FALSE(reread.windowMaximized());
    reread.setWindowMaximized();
    EXPECT_TRUE(Settings(iniPath()).windowMaximized());

    // Fallbacks on a 1920 x 1080 screen.
    EXPECT_EQ(WindowWidthFromSetting(800, 1920, 1080), 800);
    // A width of 0, or one wider than the 1920 screen, falls back to 1080; heights of 0 or above
    // 1080 fall back to 835.
    EXPECT_EQ(WindowWidthFromSetting(0, 1920, 1080), 1080);
    EXPECT_EQ(WindowWidthFromSetting(2500, 1920, 1080), 1080);
    EXPECT_EQ(WindowHeightFromSetting(600, 1920, 1080), 600);
    EXPECT_EQ(WindowHeightFromSetting(0, 1920, 1080), 835);
    EXPECT_EQ(WindowHeightFromSetting(1200, 1920, 1080), 835);
}

// Each setter writes the same spelling that the reading rules accept, such as "Subdomain", "3",
// "0", "1" and "OFF", so the values survive a round trip.
TEST_F(SettingsTest, WrittenOptionsReadBackAsSet)
{
    {
        Settings settings(iniPath());
        settings.setScope(CrawlScope::Subdomain);
        settings.setDatabaseLocation(DatabaseLocation::Memory);
        settings.setHttpStack(HttpStack::V3);
        settings.setRemoveAnchors(false);
        settings.setRemoveQueryString(true);
        settings.setFollowRedirects(false);
        settings.setStripHtmlMarkup(false);
        settings.setDisplayWordCount(false);
        settings.setDisplayUnfinishedResults(false);
        settings.setVerifyCertificates(false);
        settings.setShowOptions(true);
    }
    const QByteArray bytes = readAll(iniPath());
    for (const char *line :
         {"Domain=Subdomain\r\n", "DatabaseLocation=Memory\r\n", "OpenSSL=3\r\n",
          "RemoveAnchors=0\r\n", "RemoveQueryString=1\r\n", "FollowRedirects=OFF\r\n",
          "VerifyCertificates=OFF\r\n", "ShowOptions=1\r\n"})
        EXPECT_TRUE(bytes.contains(line)) << line;

    const Settings reread(iniPath());
    CrawlOptions options;
    FillCrawlOptions(reread, &options);
    EXPECT_EQ(options.scope, CrawlScope::Subdomain);
    EXPECT_EQ(options.httpStack, HttpStack::V3);
    EXPECT_FALSE(options.verifyCertificates);
    EXPECT_FALSE(options.live->removeAnchors);
    EXPECT_TRUE(options.live->removeQueryString);
    EXPECT_FALSE(options.live->followRedirects);
    EXPECT_FALSE(options.live->stripHtmlMarkup);
    EXPECT_FALSE(options.live->displayWordCount);
    EXPECT_EQ(reread.databaseLocation(), DatabaseLocation::Memory);
    EXPECT_FALSE(reread.displayUnfinishedResults());
    EXPECT_TRUE(reread.showOptions());
}

// The second constructor argument makes Settings read-only for this run. Overrides take precedence
// over the file's values, #13#10 in an override decodes to CRLF, and keys not overridden keep the
// file's value. Setters still work in memory, but save returns false and the bytes stay the same.
TEST_F(SettingsTest, ReadOnlyRunWithOverridesWritesNothing)
{
    writeFile(iniPath(), "[Settings]\r\nPageLimit=50\r\nDomain=Subdomain\r\n");
    const QByteArray before = readAll(iniPath());
    Settings settings(iniPath(), true);
    settings.setOverride(QStringLiteral("PageLimit"), QStringLiteral("7"));
    settings.setOverride(QStringLiteral("IgnoreURLs"),
                         QStringLiteral("http://a/*#13#10http://b/*"));
    settings.setOverride(QStringLiteral("Agent"), QStringLiteral("x=y"));
    EXPECT_EQ(settings.pageLimit(), 7);
    EXPECT_EQ(settings.scope(), CrawlScope::Subdomain); // not overridden: the file's value
    EXPECT_EQ(settings.ignoreUrls(), "http://a/*\r\nhttp://b/*");
    EXPECT_EQ(settings.agent(), "x=y");
    settings.setStartUrl(QStringLiteral("http://c/"));
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(readAll(iniPath()), before);

    // A missing file read for one run stays missing.
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("other.ini"));
    Settings defaults(missing, true);
    defaults.setPageLimit(3);
    EXPECT_FALSE(QFile::exists(missing));
}

// A folder in place of the file makes reading fall back to defaults. save reports failure, but the
// value set in memory stays readable.
TEST_F(SettingsTest, UnreadableFileMeansDefaultsAndNoCrash)
{
    // A folder where the file should be cannot be read or replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("settings.ini")));
    Settings settings(iniPath());
    EXPECT_EQ(settings.pageLimit(), 100);
    settings.setPageLimit(5);
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(settings.pageLimit(), 5);
}

// The program folder is chosen when a probe file can be written there, and the probe is deleted
// afterwards. An existing chk.tmp must not make the probe fail. When the program folder is
// missing, a fixed subfolder of appData is chosen and created.
TEST(SettingsFolderTest, ProgramFolderWhenWritableElseApplicationData)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("bin"));
    const QString appData = dir.filePath(QStringLiteral("appdata"));
    ASSERT_TRUE(QDir().mkpath(program));

    EXPECT_EQ(ChooseSettingsFolder(program, appData), program);
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "the probe is removed";

    // A probe of another instance starting at the same moment, or one left by a crash, does
    // not send this instance to the user's folder.
    QFile otherProbe(QDir(program).filePath(QStringLiteral("chk.tmp")));
    ASSERT_TRUE(otherProbe.open(QIODevice::WriteOnly));
    otherProbe.close();
    EXPECT_EQ(ChooseSettingsFolder(program, appData), program);

    const QString notAFolder = dir.filePath(QStringLiteral("missing/bin"));
    const QString chosen = ChooseSettingsFolder(notAFolder, appData);
    EXPECT_EQ(chosen, QDir(appData).filePath(QStringLiteral("Brenlow/Pagewarden")));
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

// An empty.db template under the prefix's share folder marks an installed program, so settings go
// to appData even though bin is writable. A template in bin itself makes ProgramDataFolder return
// bin, and the settings stay beside the program.
TEST(SettingsFolderTest, AnInstalledProgramUsesApplicationDataThoughItsFolderIsWritable)
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("share/pagewarden")));
    QFile templ(root.filePath(QStringLiteral("share/pagewarden/empty.db")));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.close();
    const QString program = root.filePath(QStringLiteral("bin"));
    EXPECT_EQ(ProgramDataFolder(program), root.filePath(QStringLiteral("share/pagewarden")));
    const QString appData = root.filePath(QStringLiteral("appdata"));
    EXPECT_EQ(ChooseSettingsFolder(program, appData),
              QDir(appData).filePath(QStringLiteral("Brenlow/Pagewarden")));

    // A template beside the program makes it portable again, as in the build tree.
    QFile beside(QDir(program).filePath(QStringLiteral("empty.db")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    EXPECT_EQ(ProgramDataFolder(program), program);
    EXPECT_EQ(ChooseSettingsFolder(program, appData), program);
}

} // namespace
} // namespace pw
