// robots.txt: the rules of RFC 9309 on its own examples, the fetch's answers (status, size,
// redirects), and one fetch per host in a crawl under each setting.
#include "crawl_run.h"
#include "fetch_test_options.h"
#include "local_http_server.h"
#include "robots/robots_fetch.h"
#include "robots/robots_gate.h"
#include "test_files.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace pw;
using namespace pw::test;

namespace
{

// The example file of RFC 9309 section 2.2.1 and 2.2.2, with the comment and wildcard lines of
// section 2.2.3.
const char *const kRfcExample = "User-agent: *\n"
                                "Disallow: *.gif$\n"
                                "Disallow: /example/\n"
                                "Allow: /publications/\n"
                                "\n"
                                "User-agent: foobot\n"
                                "Disallow:/\n"
                                "Allow:/example/page.html\n"
                                "Allow:/example/allowed.gif\n"
                                "\n"
                                "User-agent: barbot\n"
                                "User-agent: bazbot\n"
                                "Disallow: /example/page.html\n"
                                "\n"
                                "User-agent: quxbot\n"
                                "\n"
                                "User-agent: FooBot\n"
                                "Disallow: /merged/ # a second group for foobot is merged\n";

// One parse-and-check case: the robots.txt text, the agent token it is parsed for, a path and
// whether that path should be allowed; name labels a failure.
struct RulesCase {
    const char *name;
    const char *robots;
    const char *agent;
    const char *path;
    bool allowed;
};

// Each case runs alone, so a wrong verdict names its own rule in the failure output.
const RulesCase kRulesCases[] = {
    // Groups: the agent's own group, matched without case; "*" for anyone else.
    {"star group blocks", kRfcExample, "otherbot", "/example/x", false},
    {"star group allows", kRfcExample, "otherbot", "/publications/a", true},
    {"star wildcard and end", kRfcExample, "otherbot", "/img/a.gif", false},
    {"end anchor needs the end", kRfcExample, "otherbot", "/img/a.gif?x=1", true},
    {"own group, not star", kRfcExample, "foobot", "/publications/a", false},
    {"own group allow", kRfcExample, "FOOBOT", "/example/page.html", true},
    {"own group beats star's gif rule", kRfcExample, "foobot", "/example/allowed.gif", true},
    {"merged second group", kRfcExample, "foobot", "/merged/x", false},
    {"two agents one group", kRfcExample, "bazbot", "/example/page.html", false},
    {"two agents one group, other path", kRfcExample, "barbot", "/example/other", true},
    {"empty group allows all", kRfcExample, "quxbot", "/example/x", true},
    // Precedence: the longest match wins; on a tie Allow wins.
    {"longest match allows",
     "User-agent: *\nAllow: /example/page/\nDisallow: /example/page/"
     "disallowed.gif\n",
     "x", "/example/page/", true},
    {"longest match disallows",
     "User-agent: *\nAllow: /example/page/\nDisallow: /example/page/"
     "disallowed.gif\n",
     "x", "/example/page/disallowed.gif", false},
    {"tie goes to allow", "User-agent: *\nDisallow: /folder\nAllow: /folder\n", "x", "/folder/page",
     true},
    {"empty disallow is no rule", "User-agent: *\nDisallow:\n", "x", "/anything", true},
    {"rules before any group count for none", "Disallow: /\nUser-agent: *\nAllow: /a\n", "x", "/b",
     true},
    // Wildcards and "$".
    {"star in the middle", "User-agent: *\nDisallow: /this/*/exactly\n", "x",
     "/this/deep/path/exactly", false},
    {"end anchor exact", "User-agent: *\nDisallow: /this/path/exactly$\n", "x",
     "/this/path/exactly", false},
    {"end anchor longer path", "User-agent: *\nDisallow: /this/path/exactly$\n", "x",
     "/this/path/exactly/more", true},
    {"query is part of the path", "User-agent: *\nDisallow: /foo/bar?baz=quz\n", "x",
     "/foo/bar?baz=quz", false},
    // Percent-encoding: non-ASCII is compared encoded, escaped unreserved characters decoded.
    {"non-ASCII pattern, encoded path", "User-agent: *\nDisallow: /foo/bar/\xE3\x83\x84\n", "x",
     "/foo/bar/%E3%83%84", false},
    {"encoded pattern, non-ASCII path", "User-agent: *\nDisallow: /foo/bar/%E3%83%84\n", "x",
     "/foo/bar/\xE3\x83\x84", false},
    {"escaped unreserved characters", "User-agent: *\nDisallow: /foo/bar/%62%61%7A\n", "x",
     "/foo/bar/baz", false},
    {"lower-case escapes", "User-agent: *\nDisallow: /a%2fb\n", "x", "/a%2Fb", false},
    {"robots.txt itself", "User-agent: *\nDisallow: /\n", "x", "/robots.txt", true},
    {"CR line ends and comments", "# site rules\r\nUser-agent: *\r\nDisallow: /private # no\r\n",
     "x", "/private/a", false},
};

TEST(RobotsRulesTest, RfcExamples)
{
    for (const RulesCase &c : kRulesCases) {
        // Each case parses the text for a single product token and asks about one path; the case
        // name is printed when the verdict differs.
        const RobotsRules rules = RobotsRules::Parse(QByteArray(c.robots), {QString(c.agent)});
        EXPECT_EQ(rules.allowed(QByteArray(c.path)), c.allowed) << c.name;
    }
}

TEST(RobotsRulesTest, ProductTokensAndCrawlDelay)
{
    // The crawler's own token comes first, then the user agent's first product in lower case:
    // "Mozilla/5.0 (X11)" gives "mozilla".
    EXPECT_EQ(RobotsProductTokens(QStringLiteral("Mozilla/5.0 (X11)")),
              (QStringList{"pagewarden", "mozilla"}));
    const RobotsRules rules = RobotsRules::Parse(
        "User-agent: pagewarden\nCrawl-delay: 2.5\nDisallow: /x\n\nUser-agent: *\nCrawl-delay: 9\n",
        RobotsProductTokens(QStringLiteral("Mozilla/5.0")));
    // The pagewarden group is chosen over "*", so its delay of 2.5 applies rather than 9.
    EXPECT_DOUBLE_EQ(rules.crawlDelaySeconds(), 2.5);
    // allowsUrl takes a whole URL. The port, query and fragment do not stop the path /x/y from
    // matching "Disallow: /x". A URL with no path is allowed.
    EXPECT_FALSE(rules.allowsUrl(QStringLiteral("http://h:8080/x/y?q#frag")));
    EXPECT_TRUE(rules.allowsUrl(QStringLiteral("http://h:8080")));
}

TEST(RobotsRulesTest, ReadsOnly500KiB)
{
    QByteArray text = "User-agent: *\nDisallow: /early\n";
    // Padding of exactly kParsedBytes comment characters pushes the second rule past the parsed
    // part, so only /early is blocked.
    text.append(QByteArray(RobotsRules::kParsedBytes, '#'));
    text.append("\nDisallow: /late\n");
    const RobotsRules rules = RobotsRules::Parse(text, {QStringLiteral("x")});
    EXPECT_FALSE(rules.allowed("/early"));
    EXPECT_TRUE(rules.allowed("/late"));
}

// How each answer to the robots.txt request turns into rules.
TEST(RobotsFetchTest, AnswersToRules)
{
    LocalHttpServer site;
    // Each status gets its own path, so one server answers every case.
    site.get("/ok/robots.txt", Respond(200, "User-agent: *\nDisallow: /private\n", "text/plain"));
    site.get("/gone/robots.txt", Respond(404, "missing"));
    site.get("/denied/robots.txt", Respond(403, "no"));
    site.get("/broken/robots.txt", Respond(503, "down"));
    // Five redirects are followed, a sixth is not.
    for (int i = 1; i <= 5; ++i)
        site.get("/hop" + std::to_string(i),
                 Redirect(301, i == 5 ? "/ok/robots.txt" : "/hop" + std::to_string(i + 1)));
    // far1 to far6 each redirect to the next, six hops before far7's 200, while hop1 to hop5 reach
    // the rules in five.
    for (int i = 1; i <= 6; ++i)
        site.get("/far" + std::to_string(i), Redirect(302, "/far" + std::to_string(i + 1)));
    site.get("/far7", Respond(200, "User-agent: *\nAllow: /\n", "text/plain"));
    site.start();
    const FetchOptions options = TestFetchOptions(HttpStack::V1);

    struct Case {
        const char *name;
        QString url;
        bool privateAllowed;
        bool publicAllowed;
    };
    // 4xx answers and too many redirects allow everything; a 5xx or a host that cannot be reached
    // blocks everything.
    const Case cases[] = {
        {"200 parsed", site.url("/ok/robots.txt"), false, true},
        {"404 allows all", site.url("/gone/robots.txt"), true, true},
        {"403 allows all", site.url("/denied/robots.txt"), true, true},
        {"503 disallows all", site.url("/broken/robots.txt"), false, false},
        {"five redirects followed", site.url("/hop1"), false, true},
        {"six redirects: unavailable", site.url("/far1"), true, true},
        {"unreachable disallows all",
         QStringLiteral("http://127.0.0.1:%1/robots.txt").arg(UnusedLocalPort()), false, false},
    };
    for (const Case &c : cases) {
        const RobotsFetch fetched = FetchRobotsTxt(c.url, options);
        EXPECT_EQ(fetched.rules.allowed("/private/a"), c.privateAllowed) << c.name;
        EXPECT_EQ(fetched.rules.allowed("/public"), c.publicAllowed) << c.name;
        // Every answer, success or not, leaves a note.
        EXPECT_FALSE(fetched.note.isEmpty()) << c.name;
    }
}

// A crawl asks each host for robots.txt once, whatever number of its pages it fetches; under
// Respect a blocked page is admitted but not fetched, under Report it is fetched and marked.
TEST(RobotsCrawlTest, OncePerHostAndEachSetting)
{
    LocalHttpServer site;
    // The handlers run on the server's threads, so the counters and path list are changed under
    // this mutex.
    std::mutex mutex;
    int robotsRequests = 0;
    QStringList pageRequests;
    site.get("/robots.txt", [&](const httplib::Request &, httplib::Response &response) {
        std::lock_guard lock(mutex);
        ++robotsRequests;
        response.set_content("User-agent: *\nDisallow: /private\n", "text/plain");
    });
    // Every page links to /a, /b and /private/c, so a crawl from / fetches four pages, or three
    // when /private/c is skipped.
    site.get("/.*", [&](const httplib::Request &request, httplib::Response &response) {
        std::lock_guard lock(mutex);
        pageRequests.append(QString::fromStdString(request.path));
        response.set_content("<a href=\"/a\">a</a><a href=\"/b\">b</a><a href=\"/private/c\">c</a>",
                             "text/html");
    });
    site.start();

    struct Case {
        RobotsMode mode;
        int robotsFetches;
        bool privateFetched;
        const char *privateVerdict;
    };
    // Report and Respect both ask for robots.txt once and mark /private/c as blocked. Ignore never
    // asks and leaves no verdict.
    const Case cases[] = {
        {RobotsMode::Report, 1, true, "blocked"},
        {RobotsMode::Respect, 1, false, "blocked"},
        {RobotsMode::Ignore, 0, true, ""},
    };
    for (const Case &c : cases) {
        // The server is shared by all three cases, so its counts start again before each crawl.
        robotsRequests = 0;
        pageRequests.clear();
        CrawlRun run;
        CrawlOptions options = run.options(site.url("/"));
        options.robotsTxt = c.mode;
        run.crawl(options);
        SCOPED_TRACE(RobotsModeText(c.mode).toStdString());
        EXPECT_EQ(robotsRequests, c.robotsFetches);
        EXPECT_EQ(pageRequests.contains(QStringLiteral("/private/c")), c.privateFetched);
        EXPECT_EQ(pageRequests.size(), c.privateFetched ? 4 : 3);
        // The verdict is stored in PAGE_SIGNALS.ROBOTS_TXT; COALESCE turns a NULL into the empty
        // text that Ignore expects.
        const Rows verdicts = QueryRows(
            run.store, "SELECT P.URL, COALESCE(S.ROBOTS_TXT, '') FROM PAGES P JOIN PAGE_SIGNALS S "
                       "ON S.PAGE_ID = P.ID WHERE P.URL LIKE '%private%';");
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0][1], QString::fromLatin1(c.privateVerdict));
        // Respect records the page without fetching it: its row has no status.
        const Rows status =
            QueryRows(run.store, "SELECT COALESCE(STATUSCODE, 'none') FROM PAGES WHERE URL "
                                 "LIKE '%private%';");
        // A fetched page has status 200; a page kept only as a record has a NULL status, read here
        // as "none".
        EXPECT_EQ(status[0][0], c.privateFetched ? QStringLiteral("200") : QStringLiteral("none"));
    }
}

// Under Respect the host's Crawl-delay is the floor of the time between two requests, however
// many threads are allowed and whatever MaxUrlsPerSecond says.
TEST(RobotsCrawlTest, CrawlDelaySpacesTheRequestsUnderRespect)
{
    LocalHttpServer site;
    std::mutex mutex;
    std::vector<qint64> starts;
    QElapsedTimer clock;
    clock.start();
    // A Crawl-delay of 0.1 seconds means 100 ms between requests.
    site.get("/robots.txt", Respond(200, "User-agent: *\nCrawl-delay: 0.1\n", "text/plain"));
    // /pN links to every page after it up to p5, so the crawl fetches p0 to p5: six requests, with
    // robots.txt timed separately.
    site.get("/p([0-9])", [&](const httplib::Request &request, httplib::Response &response) {
        {
            std::lock_guard lock(mutex);
            starts.push_back(clock.elapsed());
        }
        const int n = std::stoi(request.matches[1]);
        std::string body;
        for (int k = n + 1; k <= 5; ++k)
            body += "<a href=\"/p" + std::to_string(k) + "\">x</a>";
        response.set_content(body, "text/html");
    });
    site.start();

    CrawlRun run;
    CrawlOptions options = run.options(site.url("/p0"));
    options.robotsTxt = RobotsMode::Respect;
    // Four threads and 1000 URLs per second would allow much faster requests, so only the crawl
    // delay can keep them apart.
    options.threads = 4;
    options.maxUrlsPerSecond = 1000;
    run.crawl(options);

    // Handler threads may push their times out of order, so they are sorted before the gaps are
    // measured.
    std::sort(starts.begin(), starts.end());
    ASSERT_EQ(starts.size(), 6u);
    // 100 ms apart as sent; arrivals may shift by a few milliseconds on a busy machine.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 80) << "request " << i;
}

} // namespace
