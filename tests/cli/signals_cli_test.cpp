// pagewarden-cli and the page signals: RobotsTxt from --set, the indexability, redirects and
// images-missing-alt exports, internal-urls --wide, the sitemap of indexable pages, the new
// audit kinds, and a project saved before the signals existed.
#include "cli_run.h"
#include "crawl_test_support.h"
#include "export/export_file.h"
#include "local_http_server.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Returns an empty string when the file cannot be opened, so a missing export makes the contains()
// checks below fail instead of stopping the run.
QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each test gets its own temporary directory and local site. The root links to /ok, to a two-hop
// redirect, to a path robots.txt disallows and to a noindex page, so each page signal has one
// case.
class SignalsCliTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Both CLI runs read this settings file through --settings; it holds only a connection
        // timeout, written with CRLF line ends.
        QFile settings(path("settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\r\nConnectionTimeout=3000\r\n");
        // Disallows /private for every agent; with RobotsTxt=Respect the crawl must report
        // /private/x without ever requesting it.
        site.get("/robots.txt", Respond(200, "User-agent: *\nDisallow: /private\n", "text/plain"));
        site.get("/", [this](const httplib::Request &, httplib::Response &response) {
            response.set_content("<a href=\"/ok\">ok</a> <a href=\"/hop1\">hop</a> "
                                 "<a href=\"/private/x\">private</a> <a href=\"/hidden\">h</a>",
                                 "text/html");
        });
        // The image has no alt attribute, which feeds the images-missing-alt export and the "Image
        // without alt text" issue.
        site.get("/ok", Respond(200, "<img src=\"/logo.png\"><a href=\"/\">home</a>"));
        site.get("/hidden", Respond(200, "<meta name=\"robots\" content=\"noindex\">"));
        // /hop1 to /hop2 to /ok is a chain of two 301 hops: the redirects export reports it with a
        // hop count of 2, and the audit flags it as longer than one hop.
        site.get("/hop1", Redirect(301, "/hop2"));
        site.get("/hop2", Redirect(301, "/ok"));
        // Matches any path under /private/ and sets privateFetched under the mutex, because the
        // server answers on its own threads.
        site.get("/private/.*", [this](const httplib::Request &, httplib::Response &response) {
            std::lock_guard lock(mutex);
            privateFetched = true;
            response.set_content("<p>private</p>", "text/html");
        });
        site.start();
    }

    // path() places a file in the temporary directory, and url() makes an absolute URL on the
    // local server.
    QString path(const QString &name) const { return dir.filePath(name); }
    QString url(const QString &p) const { return site.url(p); }

    QTemporaryDir dir;
    LocalHttpServer site;
    std::mutex mutex;
    // Stays false unless some request under /private/ reached the server.
    bool privateFetched = false;
};

} // namespace

TEST_F(SignalsCliTest, CrawlWithRespectWritesTheSignalExportsAndAudit)
{
    // The exports separate fields with the locale's list separator, so expected rows are built
    // with the same separator, not a literal comma.
    const QString sep = ListSeparatorFor(QLocale());
    // A single run crawls with robots.txt respected and writes five exports plus the issue list;
    // --wide adds the signal columns to internal-urls.
    const CliResult result = RunCli({"crawl",
                                     url("/"),
                                     "--settings",
                                     path("settings.ini"),
                                     "--db",
                                     path("site.db"),
                                     "--quiet",
                                     "--set",
                                     "RobotsTxt=Respect",
                                     "--issues",
                                     "--wide",
                                     "--export",
                                     "indexability=" + path("index.csv"),
                                     "--export",
                                     "redirects=" + path("redirects.csv"),
                                     "--export",
                                     "images-missing-alt=" + path("alt.csv"),
                                     "--export",
                                     "internal-urls=" + path("urls.csv"),
                                     "--export",
                                     "sitemap=" + path("map.xml")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The blocked URL must be listed in the exports without having been fetched.
    EXPECT_FALSE(privateFetched);

    const QString index = ReadText(path("index.csv"));
    // The status column of the blocked row is empty (two separators in a row) because it was never
    // requested, while /hidden answered 200 and is non-indexable only through its meta robots tag.
    EXPECT_TRUE(index.contains(url("/private/x") + sep + sep + "Non-indexable" + sep +
                               "blocked by robots.txt"))
        << index.toStdString();
    EXPECT_TRUE(index.contains(url("/hidden") + sep + "200" + sep + "Non-indexable" + sep +
                               "noindex (meta robots)"));
    // The row holds the start URL, the hop count 2, the final URL and its status 200, two "no"
    // fields, then each hop as "status URL" joined by " -> ".
    EXPECT_TRUE(ReadText(path("redirects.csv"))
                    .contains(url("/hop1") + sep + "2" + sep + url("/ok") + sep + "200" + sep +
                              "no" + sep + "no" + sep + "301 " + url("/hop1") + " -> 301 " +
                              url("/hop2")));
    // The image source is written as it appears in the page, still relative.
    EXPECT_TRUE(ReadText(path("alt.csv")).contains(url("/ok") + sep + "/logo.png"));
    const QString urls = ReadText(path("urls.csv"));
    // The wide header ends with these eight columns in this order, the last one followed by CRLF.
    EXPECT_TRUE(urls.contains("H1_Length" + sep + "Indexability" + sep + "Indexability_Reason" +
                              sep + "Canonical" + sep + "Response_Ms" + sep + "Size_Bytes" + sep +
                              "Inlinks" + sep + "Redirect_Hops\r\n"));
    // Only pages answering 200 that are indexable: not the redirects, the noindex page or the
    // blocked one.
    const QString map = ReadText(path("map.xml"));
    // The crawled pages are /, /ok, /hop1, /hop2, /private/x and /hidden. Removing the redirects,
    // the noindex page and the blocked page leaves two entries: the root and /ok.
    EXPECT_EQ(map.count("<loc>"), 2) << map.toStdString();
    EXPECT_TRUE(map.contains("<loc>" + url("/ok") + "</loc>"));

    // Each of the four audit kinds has exactly one trigger on this site, and --issues prints them
    // to standard output.
    for (const char *issue : {"Redirect chain is longer than 1 hop", "Image without alt text",
                              "Page blocked by robots.txt is linked internally",
                              "Non-indexable page is linked internally"})
        EXPECT_TRUE(result.out.contains(QLatin1String(issue))) << issue << result.out.toStdString();
}

// A project saved before the page signals: no PAGE_SIGNALS or REDIRECT_CHAINS table. It opens,
// its exports are written, and the signal columns hold a dash.
TEST_F(SignalsCliTest, AnOlderProjectOpensAndShowsDashes)
{
    // A plain crawl with no --set, saved as old.db, which is then turned into an older project
    // below.
    ASSERT_EQ(RunCli({"crawl", url("/"), "--settings", path("settings.ini"), "--db", path("old.db"),
                      "--quiet"})
                  .status,
              0);
    // The two tables are dropped straight through SQLite. If either one were missing, exec would
    // fail and the assert would end the test, so this also checks that the crawl created both.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path("old.db").toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE PAGE_SIGNALS; DROP TABLE REDIRECT_CHAINS;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // The handle is closed before the CLI opens the same file.
    sqlite3_close(db);

    const QString sep = ListSeparatorFor(QLocale());
    // open loads the saved project without crawling again and writes the same kinds of exports
    // from what was stored.
    const CliResult result =
        RunCli({"open", path("old.db"), "--settings", path("settings.ini"), "--wide", "--export",
                "internal-urls=" + path("urls.csv"), "--export", "indexability=" + path("i.csv"),
                "--export", "redirects=" + path("r.csv"), "--export", "sitemap=" + path("map.xml"),
                "--issues"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const QString dash = QStringLiteral("\u2014");
    // Seven dashes: these are the seven wide columns after H1_Length (Indexability through
    // Redirect_Hops), which have no stored values without the signal tables.
    const QString dashes = QStringList(7, dash).join(sep);
    EXPECT_TRUE(ReadText(path("urls.csv")).contains(sep + dashes + "\r\n"));
    // The status still comes from the crawl data, while the indexability column falls back to the
    // dash.
    EXPECT_TRUE(ReadText(path("i.csv")).contains(url("/ok") + sep + "200" + sep + dash + sep));
    EXPECT_EQ(ReadText(path("r.csv")).count("\r\n"), 1); // the header alone
    // Without signals the sitemap still leaves out what did not answer 200.
    const QString map = ReadText(path("map.xml"));
    EXPECT_TRUE(map.contains("<loc>" + url("/ok") + "</loc>"));
    // /hop1 answered 301, so the sitemap leaves it out even without indexability data.
    EXPECT_FALSE(map.contains(url("/hop1")));
    // No redirect-chain issue is raised once the chain table is gone.
    EXPECT_FALSE(result.out.contains("Redirect chain")) << result.out.toStdString();
}
