// Page signals from crawls of a local site: each page's indexability verdict and what it rests
// on, and the redirect chains of both HTTP stacks (a loop, a chain past the follow limit).
#include "audit/audit_rules.h"
#include "audit/audit_store_source.h"
#include "crawl_run.h"
#include "local_http_server.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

// The audit's lines over the signals and chains of a crawl's store.
QStringList SignalAuditLines(ProjectStore &store, int slowResponseMs = 1000)
{
    // Only the signal and chain rows of the store feed the audit. A limit of 1000 ms lets the 60
    // ms page pass, while 50 ms does not.
    AuditInputs inputs;
    inputs.signalRows = AuditSignalRowsFromStore(store);
    inputs.chainRows = AuditChainRowsFromStore(store);
    inputs.slowResponseMs = slowResponseMs;
    // Any audit error fails the test but still returns the lines, so the checks that follow also
    // run.
    const AuditResult result = ProblemleriGoster(inputs);
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(' ').toStdString();
    return AuditLineTexts(result.lines);
}

// Wraps a head and a body into a full page served with status 200.
Handler Page(std::string head, std::string body = "<p>text</p>")
{
    return Respond(200, "<html><head>" + head + "</head><body>" + body + "</body></html>");
}

// The site of the indexability table; the start page links to every other page.
void ServeIndexabilitySite(LocalHttpServer &site)
{
    // Disallowing /private blocks /private/page, which the start page still links to.
    site.get("/robots.txt", Respond(200, "User-agent: *\nDisallow: /private\n", "text/plain"));
    // /plain is linked twice from the start page, which the inlink count must count once.
    site.get("/", Page("", "<a href=\"/plain\">p</a> <a href=\"/noindex-meta\">m</a> "
                           "<a href=\"/noindex-header\">h</a> <a href=\"/canon-self\">s</a> "
                           "<a href=\"/canon-other\">o</a> <a href=\"/canon-relative\">r</a> "
                           "<a href=\"/canon-header\">l</a> <a href=\"/canon-redirect\">d</a> "
                           "<a href=\"/moved\">v</a> <a href=\"/missing\">x</a> "
                           "<a href=\"/private/page\">b</a> <a href=\"/plain\">again</a> "
                           "<a href=\"/slow\">s</a>"));
    // The 60 ms pause sits between the two audit limits used below.
    site.get("/slow", [](const httplib::Request &, httplib::Response &response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        response.set_content("<p>slow</p>", "text/html");
    });
    // Two hreflang alternates and three images: a.png has no alt, b.png has an empty one, and the
    // upper-case IMG tag has alt C, so only a.png counts.
    site.get("/plain",
             Page("<link rel=\"alternate\" hreflang=\"de\" href=\"/de\">"
                  "<link rel=\"alternate\" hreflang=\"fr\" href=\"/fr\">",
                  "<img src=\"a.png\"><img src=\"b.png\" alt=\"\"><IMG SRC=c.png ALT=C>"));
    site.get("/noindex-meta", Page("<meta name=\"ROBOTS\" content=\"noindex, follow\">",
                                   "<a href=\"/plain\">p</a>"));
    // The noindex comes with a crawler-name prefix and only in the header.
    site.get("/noindex-header", [](const httplib::Request &, httplib::Response &response) {
        response.set_header("X-Robots-Tag", "googlebot: noindex");
        response.set_content("<p>header</p>", "text/html");
    });
    // The canonical is this page's own absolute URL, built from the running server, so the handler
    // captures site by reference and depends on it staying alive through the crawl.
    site.get("/canon-self", [&site](const httplib::Request &, httplib::Response &response) {
        response.set_content("<link rel=\"canonical\" href=\"" +
                                 site.url("/canon-self").toStdString() + "\">",
                             "text/html");
    });
    site.get("/canon-other", Page("<link rel=\"canonical\" href=\"/plain\">"));
    // The relative href resolves against /canon-relative to the page itself, so the page stays
    // indexable; here the attributes also come in reverse order.
    site.get("/canon-relative", Page("<link href=\"canon-relative\" rel=\"canonical\">"));
    site.get("/canon-header", [](const httplib::Request &, httplib::Response &response) {
        // This canonical arrives only in an HTTP Link header.
        response.set_header("Link", "</plain>; rel=\"canonical\"");
        response.set_content("<p>linked</p>", "text/html");
    });
    // The canonical names /moved, which answers with a redirect.
    site.get("/canon-redirect", Page("<link rel=\"canonical\" href=\"/moved\">"));
    site.get("/moved", Redirect(301, "/plain"));
    site.get("/missing", Respond(404, "gone"));
    site.get("/private/page", Page("<p>private</p>"));
}

struct Verdict {
    const char *path;
    const char *indexability;
    const char *reason; // "%1" stands for the site's address
};

TEST(PageSignalsTest, IndexabilityOfEachPage)
{
    LocalHttpServer site;
    ServeIndexabilitySite(site);
    site.start();
    // One row per path: its expected verdict and its reason, with %1 standing in for the base
    // address.
    const Verdict table[] = {
        {"/", "Indexable", ""},
        {"/plain", "Indexable", ""},
        {"/noindex-meta", "Non-indexable", "noindex (meta robots)"},
        {"/noindex-header", "Non-indexable", "noindex (X-Robots-Tag)"},
        {"/canon-self", "Indexable", ""},
        {"/canon-other", "Non-indexable", "canonicalised to %1/plain"},
        {"/canon-relative", "Indexable", ""},
        {"/canon-header", "Non-indexable", "canonicalised to %1/plain"},
        {"/canon-redirect", "Non-indexable", "canonicalised to %1/moved"},
        {"/missing", "Non-indexable", "non-200: status 404"},
        {"/private/page", "Non-indexable", "blocked by robots.txt"},
    };
    // Both HTTP stacks crawl the same site and must give the same verdicts.
    for (const HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(stack == HttpStack::V1 ? "V1" : "V3");
        CrawlRun run;
        CrawlOptions options = run.options(site.url("/"));
        options.httpStack = stack;
        run.crawl(options);
        // chopped(1) removes the trailing slash of the root URL, so base + "/plain" is the page's
        // full URL.
        const QString base = site.url(QStringLiteral("/")).chopped(1);
        for (const Verdict &row : table) {
            const Rows found =
                QueryRows(run.store,
                          "SELECT S.INDEXABILITY, COALESCE(S.INDEXABILITY_REASON, '') FROM PAGES P "
                          "JOIN PAGE_SIGNALS S ON S.PAGE_ID = P.ID WHERE P.URL = '" +
                              base + QString::fromLatin1(row.path) + "';");
            // Exactly one PAGES row, joined to its signals, is expected per path.
            ASSERT_EQ(found.size(), 1u) << row.path;
            EXPECT_EQ(found[0][0], QString::fromLatin1(row.indexability)) << row.path;
            EXPECT_EQ(found[0][1], QString::fromLatin1(row.reason).replace("%1", base)) << row.path;
        }
        // The redirect: V1 stores its 301, V3 followed it to the page it names.
        const Rows moved = QueryRows(
            run.store, "SELECT P.STATUSCODE, S.INDEXABILITY_REASON, S.REDIRECT_HOPS, S.FINAL_URL "
                       "FROM PAGES P JOIN PAGE_SIGNALS S ON S.PAGE_ID = P.ID WHERE P.URL = '" +
                           base + "/moved';");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0][0], stack == HttpStack::V1 ? "301" : "200");
        EXPECT_EQ(moved[0][1], "redirects to " + base + "/plain");
        // Both stacks report one hop, ending at /plain.
        EXPECT_EQ(moved[0][2], "1");
        EXPECT_EQ(moved[0][3], base + "/plain");

        // What the verdicts rest on, for one plain page: inlinks from distinct pages (the
        // start page twice counts once), images without alt (alt="" is decorative), hreflang.
        const Rows plain = QueryRows(
            run.store, "SELECT S.INLINKS, S.IMAGES_WITHOUT_ALT, S.IMAGES_WITHOUT_ALT_SRC, "
                       "S.HREFLANG_COUNT, S.CONTENT_TYPE, S.BYTES_DECODED > 0, S.TOTAL_MS >= "
                       "S.FIRST_BYTE_MS, S.ROBOTS_TXT FROM PAGES P JOIN PAGE_SIGNALS S ON "
                       "S.PAGE_ID = P.ID WHERE P.URL = '" +
                           base + "/plain';");
        ASSERT_EQ(plain.size(), 1u);
        // Expected: 2 inlinks (the start page and /noindex-meta link to /plain), one image without
        // alt (a.png), 2 hreflang links, text/html, and the two comparisons true as 1. The last
        // value is the robots.txt verdict.
        EXPECT_EQ(plain[0],
                  (QStringList{"2", "1", "a.png", "2", "text/html", "1", "1", "allowed"}));

        // The audit: the canonical that leads to a redirect, the linked pages that cannot be
        // indexed, the blocked one, the image; the slow page only under a limit it passes.
        const QStringList lines = SignalAuditLines(run.store);
        EXPECT_TRUE(lines.contains("Canonical points to a non-200 or redirected URL (redirects) (" +
                                   base + "/moved) URL: " + base + "/canon-redirect"))
            << lines.join('\n').toStdString();
        // Only the start page links to /noindex-meta, hence 1 inlink.
        EXPECT_TRUE(lines.contains("Non-indexable page is linked internally (1 inlinks) "
                                   "(noindex (meta robots)) URL: " +
                                   base + "/noindex-meta"));
        // The two spaces before "URL:" appear where a line has no second bracketed detail.
        EXPECT_TRUE(lines.contains("Page blocked by robots.txt is linked internally (1 inlinks)  "
                                   "URL: " +
                                   base + "/private/page"));
        EXPECT_TRUE(lines.contains("Image without alt text (1)  URL: " + base + "/plain"));
        // Under the default 1000 ms limit no page is reported as slow.
        EXPECT_TRUE(lines.filter("Response is slower").isEmpty());
        // The pattern matches the whole line and accepts any number of milliseconds, since the
        // measured time varies.
        const QRegularExpression slowLine(
            "^Response is slower than the limit \\(\\d+ ms\\)  URL: " +
            QRegularExpression::escape(base + "/slow") + "$");
        // A 50 ms limit is below the 60 ms pause, so exactly one slow line, for /slow, is
        // expected.
        const QStringList strict = SignalAuditLines(run.store, 50);
        EXPECT_EQ(strict.filter(slowLine).size(), 1) << strict.join('\n').toStdString();
    }
}

TEST(PageSignalsTest, RedirectChainsOnBothStacks)
{
    LocalHttpServer site;
    site.get("/", Page("", "<a href=\"/r1\">chain</a> <a href=\"/loop-a\">loop</a> "
                           "<a href=\"/long1\">long</a>"));
    // /r1 leads to /r3 through /r2: two hops ending in a 200.
    site.get("/r1", Redirect(301, "/r2"));
    site.get("/r2", Redirect(302, "/r3"));
    site.get("/r3", Page(""));
    // /loop-a and /loop-b redirect to each other.
    site.get("/loop-a", Redirect(301, "/loop-b"));
    site.get("/loop-b", Redirect(301, "/loop-a"));
    // Seven hops: more than the second stack follows.
    for (int i = 1; i <= 7; ++i)
        site.get("/long" + std::to_string(i),
                 Redirect(301, i == 7 ? "/end" : "/long" + std::to_string(i + 1)));
    site.get("/end", Page(""));
    site.start();
    const QString base = site.url(QStringLiteral("/")).chopped(1);

    // Every field is text, compared with the query's columns; loop and tooLong are "0" or "1".
    struct Chain {
        const char *start;
        const char *hops;
        const char *finalPath;
        const char *finalStatus;
        const char *loop;
        const char *tooLong;
    };
    // The first stack stores each redirect as a page and follows the chain through them, to
    // its end whatever its length; the second follows five redirects itself and stops there.
    const std::vector<Chain> v1 = {
        {"/r1", "2", "/r3", "200", "0", "0"},         {"/r2", "1", "/r3", "200", "0", "0"},
        {"/loop-a", "2", "/loop-a", "301", "1", "0"}, {"/loop-b", "2", "/loop-b", "301", "1", "0"},
        {"/long1", "7", "/end", "200", "0", "0"},
    };
    // The second stack's table lists only the start URLs the start page links to. Its /long1 chain
    // ends at /long6, still a 301, and is marked too long.
    const std::vector<Chain> v3 = {
        {"/r1", "2", "/r3", "200", "0", "0"},
        {"/loop-a", "6", "/loop-b", "301", "1", "1"},
        {"/long1", "6", "/long6", "301", "0", "1"},
    };
    for (const HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(stack == HttpStack::V1 ? "V1" : "V3");
        CrawlRun run;
        CrawlOptions options = run.options(site.url("/"));
        options.httpStack = stack;
        run.crawl(options);
        // Each stack is checked against its own table.
        for (const Chain &chain : stack == HttpStack::V1 ? v1 : v3) {
            const Rows found = QueryRows(
                run.store, "SELECT HOPS, FINAL_URL, FINAL_STATUS, LOOP, TOO_LONG, CHAIN FROM "
                           "REDIRECT_CHAINS WHERE START_URL = '" +
                               base + QString::fromLatin1(chain.start) + "';");
            ASSERT_EQ(found.size(), 1u) << chain.start;
            // The first five columns are compared in one go; the CHAIN text is checked on its own
            // below.
            EXPECT_EQ(found[0].mid(0, 5),
                      (QStringList{chain.hops, base + QString::fromLatin1(chain.finalPath),
                                   chain.finalStatus, chain.loop, chain.tooLong}))
                << chain.start;
            // The chain's first line is the start URL's own answer.
            EXPECT_EQ(found[0][5].section(u'\n', 0, 0).section(u' ', 1),
                      base + QString::fromLatin1(chain.start));
        }
        // Every page that started a chain knows its hops; a page reached by one has none.
        const Rows r1 =
            QueryRows(run.store, "SELECT S.REDIRECT_HOPS, S.FINAL_URL FROM PAGES P JOIN "
                                 "PAGE_SIGNALS S ON S.PAGE_ID = P.ID WHERE P.URL = '" +
                                     base + "/r1';");
        ASSERT_EQ(r1.size(), 1u);
        // On both stacks /r1's own signals record its two hops and the final /r3.
        EXPECT_EQ(r1[0], (QStringList{"2", base + "/r3"}));

        const QStringList lines = SignalAuditLines(run.store);
        // The loop's hop count follows each stack's table: 2 on the first and 6 on the second.
        EXPECT_TRUE(lines.contains(QStringLiteral("Redirect loop (%1 hops)  URL: %2/loop-a")
                                       .arg(stack == HttpStack::V1 ? 2 : 6)
                                       .arg(base)))
            << lines.join('\n').toStdString();
        // The final URL of the chain appears in brackets, followed by the start page's URL.
        EXPECT_TRUE(lines.contains("Redirect chain is longer than 1 hop (2 hops) (" + base +
                                   "/r3) URL: " + base + "/r1"));
    }
}

} // namespace
