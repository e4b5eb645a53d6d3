// Several requests in flight: the stored rows are those of one request at a time, whatever order
// the answers come back in; and the rate limit spaces the requests' starts.
#include "crawl_run.h"
#include "local_http_server.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace pw;
using namespace pw::test;

namespace
{

constexpr int kPages = 40;

// A site of kPages pages that link forward and back, with a redirect, a missing page, an ignored
// file and a second host name; answers are held back by different times, so that with several
// requests in flight they come back out of order.
void ServeSite(LocalHttpServer &site, std::vector<double> *starts = nullptr,
               std::mutex *startsLock = nullptr)
{
    site.get("/p([0-9]+)\\.html",
             [starts, startsLock](const httplib::Request &request, httplib::Response &response) {
                 if (starts) {
                     const std::lock_guard lock(*startsLock);
                     starts->push_back(std::chrono::duration<double>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count());
                 }
                 const int n = std::stoi(request.matches[1]);
                 std::this_thread::sleep_for(std::chrono::milliseconds((n * 7) % 5 * 3));
                 std::string body = "<title>Page " + std::to_string(n) + "</title><h1>H" +
                                    std::to_string(n % 6) + "</h1><p>words of page " +
                                    std::to_string(n) + "</p>";
                 for (int k : {n + 1, n + 2, n * 2 + 1, n / 2, n + 7})
                     body += "<a href=\"/p" + std::to_string(k % (kPages + 3)) + ".html\">to " +
                             std::to_string(k) + "</a>";
                 body += "<a href=\"/old\">old</a><a href=\"/file.pdf\">pdf</a>"
                         "<a href=\"http://localhost/x\">host</a><area href=\"/area" +
                         std::to_string(n % 3) + ".html\" alt=\"A\">";
                 if (n >= kPages)
                     response.status = 404;
                 response.set_content(body, "text/html");
             });
    site.get("/old", Redirect(301, "/p5.html"));
    site.get("/area[0-9]\\.html", Respond(200, "<title>Area</title>"));
}

// Every PAGES, LINKS and TAGS row of a crawl (PAGES without the load time), in id order.
Rows AllRows(ProjectStore &store)
{
    Rows all = QueryRows(store, "SELECT ID, URL, TITLE, H1TAG, WORDCOUNT, DEEP, CONTENTHASH, "
                                "STATUSCODE FROM PAGES ORDER BY ID;");
    for (const QStringList &row : QueryRows(store, "SELECT * FROM LINKS ORDER BY ID;"))
        all.push_back(row);
    for (const QStringList &row : QueryRows(store, "SELECT * FROM TAGS ORDER BY ID;"))
        all.push_back(row);
    return all;
}

} // namespace

TEST(ParallelFetch, RowsAreThoseOfOneRequestAtATime)
{
    LocalHttpServer site;
    ServeSite(site);
    std::mutex requestedLock;
    std::vector<std::string> requested;
    site.server().set_logger([&](const httplib::Request &request, const httplib::Response &) {
        const std::lock_guard lock(requestedLock);
        requested.push_back(request.target);
    });
    site.start();

    const struct {
        const char *name;
        HttpStack stack;
        bool followRedirects;
        quint64 limit;
        CrawlScope scope;
        const char *masks;
    } cases[] = {
        {"V1", HttpStack::V1, true, 1000, CrawlScope::Domain, ""},
        {"V3", HttpStack::V3, true, 1000, CrawlScope::Domain, ""},
        {"no redirects", HttpStack::V1, false, 1000, CrawlScope::Domain, ""},
        {"small limit", HttpStack::V3, true, 9, CrawlScope::Domain, ""},
        {"small limit, V1", HttpStack::V1, true, 7, CrawlScope::Domain, ""},
        {"subdomain, masks", HttpStack::V1, true, 1000, CrawlScope::Subdomain, "*/p1?.html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rows> results;
        for (int threads : {1, 8}) {
            CrawlRun crawl;
            CrawlOptions options = crawl.options(site.url("/p0.html"));
            options.httpStack = c.stack;
            options.live->followRedirects = c.followRedirects;
            options.pageLimit = c.limit;
            options.scope = c.scope;
            options.ignoreUrlMasks = c.masks;
            options.threads = threads;
            requested.clear();
            crawl.crawl(options);
            EXPECT_EQ(crawl.observer.calls(),
                      (QStringList{"RunClockStart", "CrawlCompleted(1)", "RunClockStop"}));
            results.push_back(AllRows(crawl.store));

            // Only admitted pages are requested, each once, however far ahead the loading
            // runs (the second stack requests a redirect's target as well).
            if (c.stack != HttpStack::V1)
                continue;
            Rows admitted = QueryRows(crawl.store, "SELECT URL FROM PAGES;");
            std::sort(admitted.begin(), admitted.end());
            EXPECT_GE(requested.size(), 5u);
            std::sort(requested.begin(), requested.end());
            for (const std::string &target : requested) {
                if (target == "/robots.txt")
                    continue; // asked once per host, and no page
                const QStringList url{site.url(QString::fromStdString(target))};
                EXPECT_TRUE(std::binary_search(admitted.begin(), admitted.end(), url))
                    << target << " requested but not admitted, threads " << threads;
            }
            EXPECT_EQ(std::adjacent_find(requested.begin(), requested.end()), requested.end())
                << "a page requested twice, threads " << threads;
        }
        ASSERT_GT(results[0].size(), 20u);
        EXPECT_EQ(results[0], results[1]);
    }
}

TEST(ParallelFetch, RequestsStartNoFasterThanTheRateLimit)
{
    LocalHttpServer site;
    std::vector<double> starts;
    std::mutex startsLock;
    ServeSite(site, &starts, &startsLock);
    site.start();

    CrawlRun crawl;
    CrawlOptions options = crawl.options(site.url("/p0.html"));
    options.pageLimit = 20;
    options.threads = 8;
    options.maxUrlsPerSecond = 20;
    crawl.crawl(options);

    std::sort(starts.begin(), starts.end());
    ASSERT_GE(starts.size(), 10u);
    // 20 per second: 50 ms apart as sent; arrivals may shift by a few milliseconds on a busy
    // machine, while without the limit eight requests would arrive at once.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 0.03) << "request " << i;
}

// How many requests are in flight at once follows the server: a slow server gets every thread,
// one that answers at once gets one request at a time; never more than Threads.
TEST(ParallelFetch, RequestsAtOnceFollowTheServersSpeed)
{
    for (const int delayMs : {40, 0}) {
        SCOPED_TRACE(delayMs);
        std::mutex lock;
        int inFlight = 0;
        int peak = 0;
        int peakAfterWarmUp = 0;
        int requests = 0;
        LocalHttpServer site;
        site.get("/p([0-9]+)\\.html",
                 [&](const httplib::Request &request, httplib::Response &response) {
                     {
                         const std::lock_guard guard(lock);
                         peak = std::max(peak, ++inFlight);
                         if (++requests > 40)
                             peakAfterWarmUp = std::max(peakAfterWarmUp, inFlight);
                     }
                     std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                     const int n = std::stoi(request.matches[1]);
                     std::string body = "<title>" + std::to_string(n) + "</title>";
                     for (int k = 1; k <= 4; ++k)
                         body += "<a href=\"/p" + std::to_string(n * 4 + k) + ".html\">x</a>";
                     {
                         const std::lock_guard guard(lock);
                         --inFlight;
                     }
                     response.set_content(body, "text/html");
                 });
        site.start();

        CrawlRun crawl;
        CrawlOptions options = crawl.options(site.url("/p0.html"));
        options.pageLimit = delayMs > 0 ? 24 : 200;
        options.threads = 4;
        crawl.crawl(options);
        EXPECT_EQ(crawl.pages().size(), size_t(options.pageLimit));
        EXPECT_LE(peak, 4);
        if (delayMs > 0)
            EXPECT_GE(peak, 3) << "a slow server is asked several pages at once";
        else
            EXPECT_EQ(peakAfterWarmUp, 1) << "a server that answers at once is asked one at a time";
    }
}
