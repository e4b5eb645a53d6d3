// The build gate of "crawl" and "open" (--fail-on, --baseline, --format, --output) and the
// "compare" command: exit statuses, the JSON and JUnit files, the comparison's listing and CSV.
#include "cli_run.h"
#include "crawl_test_support.h"
#include "local_http_server.h"
#include "test_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <atomic>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// A site with one 404, one 500, a page without title and two pages sharing a title; its second
// version links one more missing page.
class GateSite
{
  public:
    // The root always links /a, /b, /missing, /error and /untitled; after change() it also links
    // /missing-too.
    GateSite()
    {
        // The handler reads m_changed on each request, so change() between two crawls alters only
        // the second one.
        m_site.get("/", [this](const httplib::Request &, httplib::Response &res) {
            std::string links = R"(<a href="/a">A</a><a href="/b">B</a><a href="/missing">M</a>)"
                                R"(<a href="/error">E</a><a href="/untitled">U</a>)";
            if (m_changed)
                links += R"(<a href="/missing-too">M2</a>)";
            res.set_content("<title>Home</title>" + links, "text/html");
        });
        // /a and /b share the title "Same", which gives duplicate-title its two offenders.
        m_site.get("/a", Respond(200, "<title>Same</title><p>a</p>"));
        m_site.get("/b", Respond(200, "<title>Same</title><p>b</p>"));
        m_site.get("/missing", Respond(404, "no"));
        m_site.get("/missing-too", Respond(404, "no"));
        m_site.get("/error", Respond(500, "no"));
        m_site.get("/untitled", Respond(200, "<p>no title</p>"));
        m_site.start();
    }
    void change() { m_changed = true; }
    QString url(const QString &path) const { return m_site.url(path); }

  private:
    LocalHttpServer m_site;
    // Written by the test through change() and read by the request handler.
    std::atomic<bool> m_changed{false};
};

class GateCliTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        QFile settings(path("settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // Every gate run uses OpenSSL=1 and a 3000 ms connection timeout.
        settings.write("[Settings]\r\nConnectionTimeout=3000\r\nOpenSSL=1\r\n");
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Every gate crawl is quiet and starts at the site root; db names a file in the temporary
    // folder.
    CliResult crawl(const QString &db, const QStringList &more)
    {
        return RunCli(QStringList{"crawl", site.url("/"), "--quiet", "--settings",
                                  path("settings.ini"), "--db", path(db)} +
                      more);
    }
    // A file that is not a JSON object is a non-fatal failure and gives an empty object, so later
    // lookups yield null values.
    QJsonObject json(const QString &file)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(FileBytes(path(file)));
        EXPECT_TRUE(doc.isObject()) << file.toStdString();
        return doc.object();
    }
    // A rule missing from the "rules" array is a non-fatal failure and gives an empty object.
    QJsonObject rule(const QJsonObject &report, const QString &name)
    {
        for (const QJsonValue &value : report["rules"].toArray()) {
            if (value["rule"].toString() == name)
                return value.toObject();
        }
        ADD_FAILURE() << "no rule " << name.toStdString();
        return {};
    }
    QStringList offenderUrls(const QJsonObject &rule)
    {
        QStringList urls;
        for (const QJsonValue &value : rule["offenders"].toArray())
            urls << value["url"].toString();
        return urls;
    }

    QTemporaryDir dir;
    GateSite site;
};

} // namespace

TEST_F(GateCliTest, ExitStatusFollowsTheRulesAndTheirAllowedCounts)
{
    // The site has one 404, one 500, one untitled page and two titled "Same"; a rule fails when it
    // finds more than N, 0 by default. bad-status-code finds both the 404 and the 500: =2 passes
    // and =1 fails. Rule names ignore case, --fail-on=RULE works, and no-answer finds nothing.
    const struct {
        QStringList rules;
        int status;
        QStringList failed; // rules said on stderr
    } cases[] = {
        {{}, 0, {}},
        {{"--fail-on", "status-4xx"}, 4, {"status-4xx: 1 found, 0 allowed"}},
        {{"--fail-on", "status-4xx=1", "--fail-on", "status-5xx=1"}, 0, {}},
        {{"--fail-on", "status-5xx", "--fail-on=missing-title", "--fail-on", "no-answer"},
         4,
         {"status-5xx: 1 found, 0 allowed", "missing-title: 1 found, 0 allowed"}},
        {{"--fail-on", "duplicate-title=1"}, 4, {"duplicate-title: 2 found, 1 allowed"}},
        {{"--fail-on", "Bad-Status-Code=2"}, 0, {}},
        {{"--fail-on", "bad-status-code=1"}, 4, {"bad-status-code: 2 found, 1 allowed"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rules.join(' ').toStdString());
        const CliResult result = crawl("site.db", c.rules);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        for (const QString &failed : c.failed)
            EXPECT_TRUE(result.err.contains("gate failed: " + failed)) << result.err.toStdString();
        // Passing rules are never mentioned on stderr, so the number of "gate failed" lines equals
        // the number of failing rules.
        EXPECT_EQ(result.err.count("gate failed"), c.failed.size()) << result.err.toStdString();
    }
}

TEST_F(GateCliTest, JsonNamesTheOverviewTheFailedRulesAndTheOffendingUrls)
{
    const CliResult result =
        crawl("site.db", {"--fail-on", "status-4xx", "--fail-on", "duplicate-title", "--fail-on",
                          "status-5xx=1", "--format", "json", "--output", path("gate.json")});
    ASSERT_EQ(result.status, 4) << result.err.toStdString();
    const QJsonObject report = json("gate.json");
    EXPECT_FALSE(report["passed"].toBool());
    // Without --baseline the "baseline" field is null.
    EXPECT_TRUE(report["baseline"].isNull());
    // "failed" keeps the order the rules were given and leaves out status-5xx=1, which allows the
    // one 500.
    EXPECT_EQ(report["failed"].toArray(), QJsonArray({"status-4xx", "duplicate-title"}));

    const QJsonObject fourxx = rule(report, "status-4xx");
    EXPECT_EQ(fourxx["found"].toInt(), 1);
    EXPECT_EQ(fourxx["counted"].toInt(), 1);
    EXPECT_EQ(offenderUrls(fourxx), QStringList{site.url("/missing")});
    // Each offender carries a detail, here the status code as text.
    EXPECT_EQ(fourxx["offenders"].toArray().at(0)["detail"].toString(), "404");
    EXPECT_EQ(offenderUrls(rule(report, "duplicate-title")),
              (QStringList{site.url("/a"), site.url("/b")}));
    const QJsonObject fivexx = rule(report, "status-5xx");
    EXPECT_TRUE(fivexx["passed"].toBool());
    // A passing rule still lists its offenders.
    EXPECT_EQ(offenderUrls(fivexx), QStringList{site.url("/error")});

    // The overview is the --issues table's: the 404 and the 500 are two bad status codes.
    bool badStatus = false;
    for (const QJsonValue &issue : report["issues"].toArray()) {
        if (issue["issue"].toString() == "Bad status code") {
            badStatus = true;
            EXPECT_EQ(issue["severity"].toString(), "error");
            EXPECT_EQ(issue["count"].toInt(), 2);
        }
    }
    EXPECT_TRUE(badStatus);

    // A passing gate still writes its file.
    ASSERT_EQ(crawl("site.db", {"--fail-on", "status-4xx=5", "--format", "json", "--output",
                                path("pass.json")})
                  .status,
              0);
    EXPECT_TRUE(json("pass.json")["passed"].toBool());
    EXPECT_TRUE(json("pass.json")["failed"].toArray().isEmpty());
}

TEST_F(GateCliTest, JUnitHasOneTestCasePerRuleAndLoadsWithStandardParsers)
{
    const CliResult result =
        crawl("site.db", {"--fail-on", "status-4xx", "--fail-on", "status-5xx=1", "--format",
                          "junit", "--output", path("gate.xml")});
    ASSERT_EQ(result.status, 4) << result.err.toStdString();

    QXmlStreamReader xml(FileBytes(path("gate.xml")));
    QStringList cases, failures, suites;
    QString failureText;
    // Collects each suite's tests/failures pair, each test case name and each failure's message;
    // failureText keeps the text of the last failure.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("testsuite"))
            suites << attributes.value("tests").toString() + "/" +
                          attributes.value("failures").toString();
        if (xml.name() == QLatin1String("testcase"))
            cases << attributes.value("name").toString();
        if (xml.name() == QLatin1String("failure")) {
            failures << attributes.value("message").toString();
            failureText = xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // One suite with 2 cases and 1 failure: status-5xx=1 allows the one 500, so only status-4xx
    // fails.
    EXPECT_EQ(suites, QStringList{"2/1"});
    EXPECT_EQ(cases, (QStringList{"status-4xx", "status-5xx"}));
    EXPECT_EQ(failures, QStringList{"1 found, 0 allowed"});
    // The failure text is the offender URL, two blanks, then its detail.
    EXPECT_EQ(failureText, site.url("/missing") + "  404");

    // The parser CI systems' JUnit readers build on, and the structure they expect.
    const QString python = QStandardPaths::findExecutable("python3");
    // The check is skipped only after the checks above have run.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess check;
    // The script exits 0 and prints "ok" only when every assert holds, including matching failure
    // counts on the root and the suite.
    check.start(python, {"-c", R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "testsuites", root.tag
suites = root.findall("testsuite")
assert len(suites) == 1
cases = suites[0].findall("testcase")
assert int(suites[0].get("tests")) == len(cases) == 2
failed = [c.get("name") for c in cases if c.find("failure") is not None]
assert failed == ["status-4xx"], failed
assert int(root.get("failures")) == int(suites[0].get("failures")) == 1
print("ok")
)",
                         path("gate.xml")});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    EXPECT_EQ(check.readAllStandardOutput().trimmed(), "ok");
}

TEST_F(GateCliTest, WithABaselineOnlyWhatIsNewCounts)
{
    // release.db is crawled before change(), so it holds /missing but not /missing-too.
    ASSERT_EQ(crawl("release.db", {}).status, 0);
    site.change();

    // The 404 of the release is known; the new one is not.
    CliResult result =
        crawl("today.db", {"--baseline", path("release.db"), "--fail-on", "status-4xx", "--fail-on",
                           "bad-status-code", "--fail-on", "status-5xx", "--fail-on",
                           "duplicate-title", "--format", "json", "--output", path("gate.json")});
    // status-4xx finds 2 but only /missing-too is new, so "1 new, 0 allowed" fails the gate.
    EXPECT_EQ(result.status, 4) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("gate failed: status-4xx: 1 new, 0 allowed"))
        << result.err.toStdString();
    QJsonObject report = json("gate.json");
    EXPECT_EQ(report["baseline"].toString(), path("release.db"));
    // bad-status-code fails on the same new 404; status-5xx and duplicate-title find only what the
    // release already had, so they count 0 and pass.
    EXPECT_EQ(report["failed"].toArray(), QJsonArray({"status-4xx", "bad-status-code"}));
    const QJsonObject fourxx = rule(report, "status-4xx");
    EXPECT_EQ(fourxx["found"].toInt(), 2);
    EXPECT_EQ(offenderUrls(fourxx), QStringList{site.url("/missing-too")});
    EXPECT_EQ(offenderUrls(rule(report, "bad-status-code")), QStringList{site.url("/missing-too")});
    EXPECT_EQ(rule(report, "status-5xx")["counted"].toInt(), 0);
    EXPECT_EQ(rule(report, "duplicate-title")["counted"].toInt(), 0);

    // Allowing one new 4xx makes the same comparison pass.
    result = crawl("today.db", {"--baseline", path("release.db"), "--fail-on", "status-4xx=1"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();

    // A saved project is checked the same way, without crawling.
    result = RunCli({"open", path("today.db"), "--baseline", path("release.db"), "--fail-on",
                     "status-4xx", "--format", "junit", "--output", path("open.xml")});
    EXPECT_EQ(result.status, 4) << result.err.toStdString();
    EXPECT_TRUE(FileBytes(path("open.xml")).contains("missing-too"));
    // Without a baseline both of today's 404s count, and =2 allows them.
    result = RunCli({"open", path("today.db"), "--fail-on", "status-4xx=2"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
}

TEST_F(GateCliTest, MistakesAreUsageErrorsAndAnUnreadableBaselineFails)
{
    // A bad rule name, a negative or non-numeric count, an unknown format, --format without
    // --output and --output without --format; x.db does not exist, yet each exits 2, not 1.
    const QStringList usage[] = {
        {"--fail-on", "no-such-rule"}, {"--fail-on", "status-4xx=-1"},
        {"--fail-on", "status-4xx=x"}, {"--format", "xml", "--output", "x"},
        {"--format", "json"},          {"--output", "x.json"},
    };
    for (const QStringList &args : usage) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliResult result = RunCli(QStringList{"open", path("x.db")} + args);
        EXPECT_EQ(result.status, 2) << result.err.toStdString();
    }
    const CliResult result =
        crawl("site.db", {"--baseline", path("none.db"), "--fail-on", "status-4xx"});
    // A missing baseline exits 1, and the attempt does not create the file.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("cannot open project " + path("none.db")))
        << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("none.db")));
}

TEST_F(GateCliTest, HelpDocumentsTheGateAndEveryExitStatus)
{
    const QString help = RunCli({"--help"}).out;
    EXPECT_TRUE(help.contains("4 crawl and open: a --fail-on rule")) << help.toStdString();
    EXPECT_TRUE(help.contains("compare")) << help.toStdString();
    const QString crawlHelp = RunCli({"crawl", "--help"}).out;
    for (const char *word : {"--fail-on RULE[=N]", "--baseline OLD.db", "--format json|junit",
                             "--output FILE", "4 a --fail-on rule", "title-is-very-long"})
        EXPECT_TRUE(crawlHelp.contains(word)) << word;
}

TEST_F(GateCliTest, CompareListsCountsAndRowsAndWritesTheCsv)
{
    ASSERT_EQ(crawl("before.db", {}).status, 0);
    site.change();
    ASSERT_EQ(crawl("after.db", {}).status, 0);

    const CliResult result =
        RunCli({"compare", path("before.db"), path("after.db"), "--csv", path("changes.csv")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n');
    // The kind is padded to 22 characters before its count: "page-added" is 10 characters plus 12
    // blanks, "broken-link-new" 15 plus 7.
    EXPECT_TRUE(lines.contains("page-added            1")) << result.out.toStdString();
    EXPECT_TRUE(lines.contains("page-removed          0")) << result.out.toStdString();
    EXPECT_TRUE(lines.contains("broken-link-new       1")) << result.out.toStdString();
    // Rows are tab-separated as kind, url, old, new and detail; an added page has an empty old
    // value and its status as the new one.
    const QString added = "page-added\t" + site.url("/missing-too") + "\t\t404\t";
    EXPECT_TRUE(lines.contains(added)) << result.out.toStdString();
    // For a new broken link the url is the linking page and the detail is the broken target.
    const QString link =
        "broken-link-new\t" + site.url("/") + "\t\t404\t" + site.url("/missing-too");
    EXPECT_TRUE(lines.contains(link)) << result.out.toStdString();

    const QByteArray csv = FileBytes(path("changes.csv"));
    // The CSV has the same five columns under a header line, with CRLF line ends.
    EXPECT_TRUE(csv.startsWith("kind,url,old,new,detail\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains(("page-added," + site.url("/missing-too") + ",,404,\r\n").toUtf8()))
        << csv.toStdString();

    // A wrong number of projects exits 2; a missing project or a CSV path that cannot be written
    // exits 1.
    const struct {
        QStringList args;
        int status;
    } failures[] = {
        {{"compare", path("before.db")}, 2},
        {{"compare", path("before.db"), path("after.db"), path("third.db")}, 2},
        {{"compare", path("before.db"), path("none.db")}, 1},
        {{"compare", path("before.db"), path("after.db"), "--csv", path("no/such/dir/x.csv")}, 1},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.args.join(' ').toStdString());
        EXPECT_EQ(RunCli(f.args).status, f.status);
    }
}
