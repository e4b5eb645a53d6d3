// Why a found URL was not crawled: one site with a link of each kind that a crawl leaves out,
// each with its reason and exact rule; every link found is admitted or has its reason.
#include "crawl/process_link.h"
#include "crawl_run.h"
#include "local_http_server.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Serves a site whose start page has one link for each way a crawl can leave a URL out, plus /a
// twice, which is crawled.
void ServeSite(LocalHttpServer &site)
{
    // robots.txt blocks /private/, so /private/x is refused with the Disallow line as its rule.
    site.get("/robots.txt", Respond(200, "User-agent: *\nDisallow: /private/\n", "text/plain"));
    site.get("/", Respond(200, "<html><body>"
                               "<a href=\"/a\">a</a> <a href=\"/a\">a again</a> "
                               "<a href=\"/style.css\">css</a> "
                               "<a href=\"/skip/me\">masked</a> "
                               "<a href=\"mailto:x@example.test\">mail</a> "
                               "<a href=\"javascript:void(0)\">js</a> "
                               "<a href=\"http://other.invalid/page\">other</a> "
                               "<a href=\"/private/x\">private</a> "
                               "<a href=\"/away\">away</a> "
                               "</body></html>"));
    // /a links to the same external page as the start page does, so that URL's row counts 2 while
    // its source stays the start page.
    site.get("/a", Respond(200, "<html><body><a href=\"/b\">b</a> <a href=\"/c\">c</a> "
                                "<a href=\"http://other.invalid/page\">other</a>"
                                "</body></html>"));
    site.get("/b", Respond(200, "<p>b</p>"));
    site.get("/c", Respond(200, "<p>c</p>"));
    site.get("/private/x", Respond(200, "<p>private</p>"));
    // The redirect leaves the site's host, so its target is refused with /away as the source.
    site.get("/away", Redirect(302, "http://elsewhere.invalid/landing"));
}

} // namespace

TEST(NotCrawled, EveryLinkLeftOutHasItsReasonAndRule)
{
    LocalHttpServer site;
    ServeSite(site);
    site.start();
    CrawlRun run;
    CrawlOptions options = run.options(site.url("/"));
    options.ignoreUrlMasks = QStringLiteral("*/never/*\r\n*/skip/*");
    options.robotsTxt = RobotsMode::Respect;
    options.pageLimit = 5; // "/", "/a", "/private/x", "/away", then "/b"; "/c" is over the limit
    run.crawl(options);

    // Ordering by REASON, then URL, fixes the row order so the whole table can be compared with
    // the expected list.
    const Rows rows = QueryRows(run.store, "SELECT URL, REASON, RULE, SOURCE, COUNT FROM "
                                           "NOT_CRAWLED ORDER BY REASON, URL;");
    const QString home = site.url("/");
    const QString outside = QStringLiteral("host %1 is outside 127.0.0.1");
    // The expected rows follow the query order; the two scheme rows share a reason and are ordered
    // by URL.
    const Rows expected = {
        {site.url("/private/x"), "blocked-by-robots-txt", "Disallow: /private/", home, "1"},
        {"http://other.invalid/page", "external", outside.arg("other.invalid"), home, "2"},
        {site.url("/style.css"), "ignored-extension", "css", home, "1"},
        {site.url("/skip/me"), "ignored-url-mask", "line 2: */skip/*", home, "1"},
        {"http://elsewhere.invalid/landing", "redirect-outside-scope",
         outside.arg("elsewhere.invalid"), site.url("/away"), "1"},
        {"javascript:void(0)", "scheme-not-crawled", "javascript:", home, "1"},
        {"mailto:x@example.test", "scheme-not-crawled", "mailto:", home, "1"},
        {site.url("/c"), "url-limit", "Internal URL limit 5 reached", site.url("/a"), "1"},
    };
    EXPECT_EQ(rows, expected);

    // Every LINKS row leads to an admitted page or to a reason, and the counts add up.
    const Rows unexplained = QueryRows(
        run.store, "SELECT LINK FROM LINKS WHERE LINK NOT IN (SELECT URL FROM PAGES) AND LINK "
                   "NOT IN (SELECT URL FROM NOT_CRAWLED);");
    // On failure the message prints how many links are unexplained.
    EXPECT_TRUE(unexplained.empty()) << unexplained.size();
    // The first count is the LINKS rows whose target was not crawled. The second adds up COUNT for
    // refused URLs that some link names, which leaves out refusals no link leads to. Equal totals
    // mean COUNT tallies every occurrence of a link, as with the external page found twice.
    const Rows counts = QueryRows(
        run.store,
        "SELECT (SELECT COUNT(*) FROM LINKS WHERE LINK NOT IN (SELECT URL FROM PAGES)), "
        "(SELECT SUM(COUNT) FROM NOT_CRAWLED WHERE URL IN (SELECT LINK FROM LINKS) AND URL NOT "
        "IN (SELECT URL FROM PAGES))");
    // Both subqueries are scalar, so the query returns exactly one row.
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0][0], counts[0][1]);
}

// Calls LinkProcessor::ProcessLink directly, with fresh options for each href, and checks the skip
// kind, its rule, and whether the link is admitted.
TEST(NotCrawled, ReasonsOfTheUrlRulesWithoutACrawl)
{
    struct Case {
        const char *href;
        CrawlScope scope;
        const char *kind; // empty: crawled
        const char *rule;
    };
    // The same blog host is outside Subdomain scope but inside Domain scope. "PDF" matches the
    // lower-case "pdf" in the extension list, and its rule shows the list's spelling.
    const Case cases[] = {
        {"/page", CrawlScope::Subdomain, "", ""},
        {"http://blog.site.test/x", CrawlScope::Subdomain, "outside-scope",
         "host blog.site.test is not www.site.test (Subdomain scope)"},
        {"http://blog.site.test/x", CrawlScope::Domain, "", ""},
        {"http://other.test/", CrawlScope::Domain, "external",
         "host other.test is outside site.test"},
        {"/a/file.PDF", CrawlScope::Domain, "ignored-extension", "pdf"},
        {"/private/y", CrawlScope::Domain, "ignored-url-mask", "line 1: */private/*"},
        {"tel:+100", CrawlScope::Domain, "scheme-not-crawled", "tel:"},
        {"data:image/png;base64,AAAA", CrawlScope::Domain, "scheme-not-crawled", "data:"},
    };
    for (const Case &c : cases) {
        CrawlOptions options;
        options.startUrl = QStringLiteral("http://www.site.test/");
        options.scope = c.scope;
        options.ignoreExtensions = QStringLiteral("css pdf");
        options.ignoreUrlMasks = QStringLiteral("*/private/*");
        const LinkProcessor links(options);
        const LinkOutcome outcome =
            links.ProcessLink(QString::fromLatin1(c.href), options.startUrl, {}, {});
        // With no skip the kind is the empty string, which the table uses for an admitted link.
        const QString kind = outcome.skip ? SkipKindName(outcome.skip->kind) : QString();
        EXPECT_EQ(kind, QString::fromLatin1(c.kind)) << c.href;
        EXPECT_EQ(outcome.skip ? outcome.skip->rule : QString(), QString::fromLatin1(c.rule))
            << c.href;
        // A link is admitted exactly when it has no skip reason.
        EXPECT_EQ(outcome.admit, kind.isEmpty()) << c.href;
    }
}
