// pagewarden-cli crawl: arguments, settings, the project file it leaves, exit statuses, and
// stopping by signal.
#include "cli.h"
#include "cli_run.h"
#include "crawl_progress.h"
#include "crawl_test_support.h"
#include "local_http_server.h"
#include "settings/settings_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

// A settings file in a fresh folder; the CLI must leave it as it was.
class CrawlCliTest : public testing::Test
{
  protected:
    // Every test starts from a settings file holding only a 3000 ms connection timeout; a test
    // that needs other keys overwrites it through writeSettings before running the CLI.
    void SetUp() override { writeSettings("[Settings]\r\nConnectionTimeout=3000\r\n"); }

    // Writes the bytes exactly as given, CRLF line ends included, so settingsBytes can later
    // compare the file byte for byte.
    void writeSettings(const QByteArray &text)
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The settings file and the project file both live in this test's temporary folder, which
    // QTemporaryDir removes when the fixture is destroyed.
    QString settingsPath() const { return dir.filePath(QStringLiteral("settings.ini")); }
    QString dbPath() const { return dir.filePath(QStringLiteral("site.db")); }
    // Returns an empty array when the file cannot be opened, so a deleted settings file never
    // equals a non-empty snapshot.
    QByteArray settingsBytes() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs crawl with this fixture's settings and project file; extra options are appended after
    // --db, behind the start and the fixed options.
    CliResult crawl(const QString &start, const QStringList &more = {})
    {
        return RunCli(QStringList{"crawl", start, "--settings", settingsPath(), "--db", dbPath()} +
                      more);
    }
    // There is no ORDER BY, so the expected rows list pages in the order the crawl stored them.
    Rows pages()
    {
        return QueryFileRows(dbPath(), "SELECT URL, DEEP, STATUSCODE, TITLE FROM PAGES;");
    }

    // Each test gets a fresh folder, so a project file left by one test is never seen by another.
    QTemporaryDir dir;
};

// gtest messages and SCOPED_TRACE take std::string, not QString.
std::string Utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

TEST(CrawlCli, UsageErrorsExitWith2AndShowTheUsage)
{
    // Each list is malformed in a different way: no command, an unknown command, no start, two
    // starts, an unknown option, --db without its value, --set without '=', --set with an unknown
    // key, and a flag given a value.
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"crawl"},
        {"crawl", "http://a.test/", "http://b.test/"},
        {"crawl", "http://a.test/", "--bogus"},
        {"crawl", "http://a.test/", "--db"},
        {"crawl", "http://a.test/", "--set", "PageLimit"},
        {"crawl", "http://a.test/", "--set", "NoSuchKey=1"},
        {"crawl", "http://a.test/", "--quiet=yes"},
    };
    // The usage text goes to stderr while stdout stays empty, so a script reading stdout never
    // takes a usage error for a summary.
    for (const QStringList &args : cases) {
        SCOPED_TRACE(Utf8(args.join(' ')));
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains("usage: pagewarden-cli crawl START")) << Utf8(r.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(CrawlCli, HelpDocumentsOptionsKeysSignalsAndExitStatuses)
{
    const CliResult r = RunCli({"crawl", "--help"});
    EXPECT_EQ(r.status, 0);
    // The help must name every option, each settings key, the #13#10 separator used inside list
    // values, both stopping signals, the exit statuses and an example.
    for (const char *word : {"--settings FILE",
                             "--set KEY=VALUE",
                             "--db FILE",
                             "--quiet",
                             "PageLimit",
                             "Domain",
                             "RemoveAnchors",
                             "RemoveQueryString",
                             "IgnoreExtensions",
                             "IgnoreURLs",
                             "#13#10",
                             "FollowRedirects",
                             "StripHtmlMarkup",
                             "DisplayWordCount",
                             "OpenSSL",
                             "ConnectionTimeout",
                             "ResponseTimeout",
                             "Agent",
                             "VerifyCertificates",
                             "DatabaseLocation",
                             "SIGINT",
                             "SIGTERM",
                             "Exit status",
                             "Example"})
        EXPECT_TRUE(r.out.contains(QLatin1String(word))) << word;
    // The top-level --help succeeds too, not only the crawl command's.
    EXPECT_EQ(RunCli({"--help"}).status, 0);
}

TEST_F(CrawlCliTest, CrawlsIntoTheProjectFileWithSettingsAndOverrides)
{
    LocalHttpServer site;
    // /start only redirects; /home links /a with a query and a fragment, /b, and /c, which has no
    // handler.
    site.get("/start", Redirect(302, "/home"));
    site.get("/home", Respond(200, "<title>Home</title><a href=\"/a?x=1#top\">A</a>"
                                   "<a href=\"/b\">B</a><a href=\"/c\">C</a>"));
    site.get("/a", Respond(200, "<title>A</title>"));
    site.get("/b", Respond(200, "<title>B</title>"));
    site.start();
    // The file says 2 pages and keep query strings; the command line says 3 and drop them.
    writeSettings("[Settings]\r\nPageLimit=2\r\nRemoveQueryString=0\r\nConnectionTimeout=3000\r\n");
    // Snapshot taken after writing, so the last check proves the --set overrides are never written
    // back to the file.
    const QByteArray before = settingsBytes();

    // Typed with blanks and a capital scheme; the probe follows the redirect of /start.
    const QString typed = "  HTTP://127.0.0.1:" + QString::number(site.port()) + "/start ";
    // Both overrides beat the file: PageLimit=3 admits /home, /a and /b, and RemoveQueryString=1
    // stores /a?x=1#top as /a.
    const CliResult r = crawl(typed, {"--set", "PageLimit=3", "--set", "RemoveQueryString=1"});

    EXPECT_EQ(r.status, 0) << Utf8(r.err);
    const QString o = site.url("");
    // Depth 0 belongs to /home, the page after the 302, not to /start; the linked pages are at
    // depth 1.
    EXPECT_EQ(pages(), (Rows{{o + "/home", "0", "200", "Home"},
                             {o + "/a", "1", "200", "A"},
                             {o + "/b", "1", "200", "B"}}));
    // The first LINKS row, with an empty source and an empty FOLLOW, records the start page
    // itself; /c is recorded as a link even though the page limit kept it out of PAGES.
    EXPECT_EQ(QueryFileRows(dbPath(), "SELECT URL, LINK, FOLLOW, TYPE FROM LINKS ORDER BY ID;"),
              (Rows{{"", o + "/home", "", "Internal"},
                    {o + "/home", o + "/a", "dofollow", "Internal"},
                    {o + "/home", o + "/b", "dofollow", "Internal"},
                    {o + "/home", o + "/c", "dofollow", "Internal"}}));
    // The elapsed time varies, so only the start and the end of the one summary line are checked.
    EXPECT_TRUE(r.out.startsWith("pages: 3 of 3 admitted, links: 4, elapsed: ")) << Utf8(r.out);
    EXPECT_TRUE(r.out.endsWith(" s, completed\n")) << Utf8(r.out);
    EXPECT_EQ(r.out.count('\n'), 1);
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(CrawlCliTest, StartWithoutSchemeGetsHttp)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<title>Root</title>"));
    site.start();
    // A start without a scheme is crawled over http, and the stored URL is the http form that
    // site.url gives.
    const CliResult r = crawl("127.0.0.1:" + QString::number(site.port()) + "/");
    EXPECT_EQ(r.status, 0) << Utf8(r.err);
    EXPECT_EQ(pages(), (Rows{{site.url("/"), "0", "200", "Root"}}));
}

TEST_F(CrawlCliTest, AStartPageThatFailsIsStoredAndSaidWithExit3)
{
    LocalHttpServer site;
    site.get("/gone", Respond(404, "gone"));
    site.start();
    // The port comes from UnusedLocalPort, so nothing answers there and the connection fails.
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLocalPort());
    // Each case gives the start, the OpenSSL value passed through --set, the status expected in
    // PAGES and a text that the stderr message must contain, in any case.
    const struct {
        QString start;
        const char *stack;
        const char *status;
        const char *reason; // in the message on stderr
    } cases[] = {
        {unreachable, "3", "404", "Couldn't connect"},
        {unreachable, "1", "-1", "Couldn't connect"},
        {site.url("/gone"), "1", "404", "404"},
    };
    // Every case reuses the fixture's site.db and expects exactly one row afterwards, so each run
    // replaces the project file instead of adding to it.
    for (const auto &c : cases) {
        SCOPED_TRACE(Utf8(c.start) + " stack " + c.stack);
        const CliResult r = crawl(c.start, {"--set", QStringLiteral("OpenSSL=") + c.stack});
        EXPECT_EQ(r.status, 3) << Utf8(r.err);
        EXPECT_TRUE(r.err.contains("The start page could not be fetched: ")) << Utf8(r.err);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive))
            << Utf8(r.err);
        // A failed start still prints the summary on stdout, with the start page counted as
        // admitted.
        EXPECT_TRUE(r.out.startsWith("pages: 1 of 1 admitted")) << Utf8(r.out);
        // The failed page keeps the start URL as typed, depth 0 and an empty title.
        EXPECT_EQ(pages(), (Rows{{c.start, "0", c.status, ""}}));
    }
}

TEST_F(CrawlCliTest, DatabaseThatCannotBeOpenedExitsWith1BeforeAnyRequest)
{
    // The catch-all handler counts requests, proving the CLI stops at the project file before
    // sending anything.
    std::atomic<int> requests{0};
    LocalHttpServer site;
    site.get(".*", [&](const httplib::Request &, httplib::Response &res) {
        ++requests;
        res.set_content("", "text/html");
    });
    site.start();
    // The parent folders do not exist, so the database file cannot be created.
    const QString db = dir.filePath(QStringLiteral("no/such/folder/site.db"));
    const CliResult r = RunCli({"crawl", site.url("/"), "--settings", settingsPath(), "--db", db});
    EXPECT_EQ(r.status, 1);
    // The message has a fixed prefix and a blank line; no summary is printed, so stdout stays
    // empty.
    EXPECT_TRUE(r.err.startsWith("Exception raised with message:\n\n")) << Utf8(r.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(requests.load(), 0);
}

// --db names the project file the crawl writes; a file there that holds anything else is
// someone's data and stays as it was.
TEST_F(CrawlCliTest, DbReplacesOnlyAProjectDatabaseOrAnEmptyFile)
{
    // One counter serves every case; each refused case compares it with its value before the run.
    std::atomic<int> requests{0};
    LocalHttpServer site;
    site.get("/", [&](const httplib::Request &, httplib::Response &res) {
        ++requests;
        res.set_content("<title>Root</title>", "text/html");
    });
    site.start();
    // Builds a real SQLite file from the given SQL; a failure is recorded as non-fatal, so the
    // case table is still built.
    const auto sqliteFile = [this](const QString &name, const QByteArray &sql) {
        const QString file = dir.filePath(name);
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.toStdString();
        sqlite3_close(db);
        return file;
    };
    // Writes raw bytes, so plain text or an empty file can be offered as --db.
    const auto textFile = [this](const QString &name, const QByteArray &bytes) {
        const QString file = dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    };
    // PAGES and LINKS with minimal columns; adding a TAGS table makes the file acceptable, while a
    // TAGS view does not.
    const QByteArray projectTables = "CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT);"
                                     "CREATE TABLE LINKS (ID INTEGER PRIMARY KEY, URL TEXT);";
    struct Case {
        QString file;
        bool replaced;
    };
    // Refused: plain text, a SQLite file with unrelated tables, and one whose TAGS is a view.
    // Replaced: a file with the three project tables, even one holding an old page, and an empty
    // file.
    const Case cases[] = {
        {textFile("notes.txt", "Meeting notes, not a crawl\n"), false},
        {sqliteFile("other.db", "CREATE TABLE CONTACTS (NAME TEXT);"), false},
        {sqliteFile("tagsview.db",
                    projectTables + QByteArray("CREATE VIEW TAGS AS SELECT 1 AS ID;")),
         false},
        {sqliteFile("project.db",
                    projectTables + QByteArray("CREATE TABLE TAGS (ID INTEGER PRIMARY KEY);"
                                               "INSERT INTO PAGES (URL) VALUES ('old');")),
         true},
        {textFile("empty.db", ""), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QFile before(c.file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // The bytes before the run, compared afterwards for a refused case.
        const QByteArray bytes = before.readAll();
        const int requestsBefore = requests.load();
        const CliResult r =
            RunCli({"crawl", site.url("/"), "--settings", settingsPath(), "--db", c.file});
        // A replaced file holds only the new crawl's page; the 'old' row inserted beforehand is
        // gone.
        if (c.replaced) {
            EXPECT_EQ(r.status, 0) << Utf8(r.err);
            EXPECT_EQ(QueryFileRows(c.file, "SELECT URL, TITLE FROM PAGES;"),
                      (Rows{{site.url("/"), "Root"}}));
            continue;
        }
        // Refusal means exit 1, one exact line on stderr naming the path, no request and unchanged
        // bytes.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "refusing to replace " + c.file + ": it is not a project database\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(requests.load(), requestsBefore);
        QFile after(c.file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
    }
}

TEST_F(CrawlCliTest, InvalidMaskExitsWith1AndLeavesAProjectFile)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<title>Root</title>"));
    site.start();
    // IgnoreURLs holds two masks separated by #13#10; only the second, '[a-', is rejected, and the
    // message quotes it.
    const CliResult r = crawl(site.url("/"), {"--set", "IgnoreURLs=*/private/*#13#10[a-"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("'[a-' is an invalid mask at (")) << Utf8(r.err);
    // The project file exists with an empty PAGES table, so the masks are checked after the
    // database is set up but before any page is stored.
    EXPECT_EQ(QueryFileRows(dbPath(), "SELECT COUNT(*) FROM PAGES;"), (Rows{{"0"}}));
}

TEST_F(CrawlCliTest, WithoutDbNothingIsKept)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<title>Root</title>"));
    site.start();
    // Without --db, neither DatabaseLocation value may add a project*.db file to the settings
    // folder; the listing before the runs is compared after each one.
    const QDir settingsFolder(ChooseSettingsFolder());
    const QStringList filter{QStringLiteral("project*.db")};
    const QStringList before = settingsFolder.entryList(filter, QDir::Files);
    for (const char *location : {"File", "Memory"}) {
        SCOPED_TRACE(location);
        const CliResult r = RunCli({"crawl", site.url("/"), "--settings", settingsPath(), "--set",
                                    QStringLiteral("DatabaseLocation=") + location});
        EXPECT_EQ(r.status, 0) << Utf8(r.err);
        // One link, the start page's own LINKS row, as in the crawl with --db.
        EXPECT_TRUE(r.out.startsWith("pages: 1 of 1 admitted, links: 1, ")) << Utf8(r.out);
        EXPECT_EQ(settingsFolder.entryList(filter, QDir::Files), before);
    }
}

TEST(CrawlCliProgress, OneLineRedrawnOnATerminalOrALinePerDraw)
{
    for (const bool terminal : {false, true}) {
        QString text;
        QTextStream err(&text);
        // A width of 0 means no terminal: each Draw then writes a whole line ending in a newline.
        cli::CrawlProgress progress(err, false, terminal ? 120 : 0);
        progress.RunClockStart();
        progress.ProgressPage(2, 5, "http://a.test/x");
        progress.Draw();
        // An error is written at once on its own line; on a terminal the progress line is ended
        // first and drawn again by the next Draw.
        progress.StoreError("disk full", true);
        progress.Draw();
        progress.Finish();
        const QString line = "Total URLs: 5  2 / 5  0 s  Loading: http://a.test/x";
        if (terminal)
            EXPECT_EQ(text, "\r\x1b[K" + line +
                                "\nException raised with message: disk full\n"
                                "\r\x1b[K" +
                                line + "\r\x1b[K")
                << "the last line is erased before the summary";
        else
            EXPECT_EQ(text, line + "\nException raised with message: disk full\n" + line + "\n");
    }
    QString text;
    QTextStream err(&text);
    // With quiet set, a Draw writes nothing.
    cli::CrawlProgress quiet(err, true, 0);
    quiet.ProgressPage(1, 1, "http://a.test/");
    quiet.Draw();
    EXPECT_EQ(text, "");

    // On a narrow terminal the line is cut short of the edge, so it never wraps.
    cli::CrawlProgress narrow(err, false, 30);
    narrow.ProgressPage(1, 1, "http://a.test/a-very-long-path/of/a/page.html");
    narrow.Draw();
    // At width 30 the line keeps 29 characters: "Total URLs: 1" is 13, the pairs of blanks, "1 /
    // 1" and "0 s" bring it to 27, and "Lo" makes 29, one short of the edge.
    EXPECT_EQ(text, "\r\x1b[KTotal URLs: 1  1 / 1  0 s  Lo");
}

// A real process, so that the signal reaches it the way Ctrl-C or a service manager sends it.
TEST_F(CrawlCliTest, SigintOrSigtermStopsTheCrawlAndKeepsWhatWasCollected)
{
    // The response announces 100000 bytes of body but sends only a title, so the fetch of /slow is
    // still running when the signal is sent.
    RawTcpServer slow(TrickleSession("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                     "Content-Length: 100000\r\n\r\n<title>Slow</title>",
                                     std::chrono::milliseconds(1000)));
    LocalHttpServer site;
    const QString slowUrl = slow.url("/slow");
    // The root links to the slow server's URL, which makes /slow the second admitted page.
    site.get("/", Respond(200, Utf8("<title>Root</title><a href=\"" + slowUrl + "\">S</a>")));
    site.start();

    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // The count before each round, so the second signal waits for a new request of its own.
        const int connectionsBefore = slow.connections();
        QProcess cli;
        // Both timeouts are 60 s, so only the signal can end the fetch of /slow within the test.
        cli.start(QStringLiteral(PW_BIN_DIR "/pagewarden-cli"),
                  {"crawl", site.url("/"), "--settings", settingsPath(), "--db", dbPath(), "--set",
                   "ResponseTimeout=60000", "--set", "ConnectionTimeout=60000"});
        ASSERT_TRUE(cli.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        // Polls every 20 ms for up to 20 s until the CLI has connected to the slow server.
        while (slow.connections() == connectionsBefore && clock.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GT(slow.connections(), connectionsBefore) << "the slow page was never requested";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(pid_t(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(20000)) << "the crawl did not stop";
        // A normal exit with status 0 shows the signal was handled as a stop, not as a kill.
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        const QByteArray summary = cli.readAllStandardOutput();
        // One of the two admitted pages was fetched, and the summary ends with "stopped".
        EXPECT_TRUE(summary.startsWith("pages: 1 of 2 admitted")) << summary.toStdString();
        EXPECT_TRUE(summary.endsWith(", stopped\n")) << summary.toStdString();
        // The interrupted page keeps its row at depth 1, with NULL status and title.
        EXPECT_EQ(pages(),
                  (Rows{{site.url("/"), "0", "200", "Root"}, {slowUrl, "1", "<null>", "<null>"}}));
    }
}
