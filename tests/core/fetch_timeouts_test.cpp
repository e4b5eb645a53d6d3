// Requests that never end by themselves: silence, trickles, broken answers, stops.
#include "fetch/fetcher.h"
#include "fetch_test_options.h"
#include "local_http_server.h"
#include "qstring_printer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace pw
{
namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::RawTcpServer;
using test::TestFetchOptions;

// Whole milliseconds since start on the steady clock, truncated by duration_cast; the steady clock
// keeps wall-clock changes out of the timing checks.
qint64 MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The head promises 100000 bytes of body. The sessions below send less, or send it slowly, so a
// fetch using this head never completes on the promised length.
const std::string kHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n";

TEST(FetchTimeouts, SilentServerEndsAtTheTimeoutOfEachStack)
{
    RawTcpServer silent(test::SilentSession());
    // V1 waits the response time-out for data; V3 gives the whole request the connection time-out.
    const struct {
        HttpStack stack;
        int connectMs, responseMs;
        qint32 status;
        qint64 atLeastMs, atMostMs;
    } rows[] = {
        {HttpStack::V1, 300, 400, -1, 380, 1200},
        {HttpStack::V3, 600, 5000, 404, 580, 1400},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(test::StackName(row.stack));
        const auto start = Clock::now();
        const FetchResult got =
            FetchPage(silent.url(), TestFetchOptions(row.stack, row.connectMs, row.responseMs));
        const qint64 elapsed = MsSince(start);
        EXPECT_EQ(got.statusCode, row.status);
        EXPECT_TRUE(got.body.isEmpty());
        // Only a mention of a time-out, in any letter case, is required, not an exact wording.
        EXPECT_TRUE(got.errorMessage.contains("time", Qt::CaseInsensitive))
            << got.errorMessage.toStdString();
        EXPECT_GE(elapsed, row.atLeastMs);
        EXPECT_LT(elapsed, row.atMostMs);
    }
}

// Whatever part of the answer arrived, a request that does not complete has no answer.
TEST(FetchTimeouts, IncompleteAnswersAreRequestsWithoutAnswer)
{
    // Two ways a transfer stops short: the head and then an hour of silence, or the head and a few
    // body bytes and then a closed connection.
    RawTcpServer headThenSilence(test::TrickleSession(kHead, 1h));
    RawTcpServer headThenClose(test::FixedReplySession(kHead + "<p>partial"));
    for (RawTcpServer *server : {&headThenSilence, &headThenClose}) {
        SCOPED_TRACE(server == &headThenSilence ? "silence" : "close");
        const FetchResult v1 =
            FetchPageV1(server->url(), TestFetchOptions(HttpStack::V1, 300, 400));
        EXPECT_EQ(v1.statusCode, -1);
        EXPECT_EQ(v1.body, "");
        EXPECT_FALSE(v1.errorMessage.isEmpty());
        // V3 sets only the connection time-out; its response time-out keeps the 1500 ms default of
        // TestFetchOptions.
        const FetchResult v3 = FetchPageV3(server->url(), TestFetchOptions(HttpStack::V3, 600));
        EXPECT_EQ(v3.statusCode, 404);
        EXPECT_EQ(v3.body, "");
        EXPECT_FALSE(v3.errorMessage.isEmpty());
        // The probes return the status as text and agree with the page fetches: "-1" on V1 and
        // "404" on V3 when no complete answer arrives.
        EXPECT_EQ(ProbeStatusV1(server->url(), TestFetchOptions(HttpStack::V1, 300, 400)), "-1");
        EXPECT_EQ(ProbeStatusV3(server->url(), TestFetchOptions(HttpStack::V3, 600)), "404");
    }
}

// A byte every 100 ms never trips V1's per-read time-out of 300 ms; the cap of the connection
// time-out plus six response time-outs (200 + 6 * 300 = 2000 ms) ends it. V3 ends at its
// connection time-out.
TEST(FetchTimeouts, TrickleEndsAtTheCapOnV1AndAtTheConnectionTimeoutOnV3)
{
    RawTcpServer trickle(test::TrickleSession(kHead, 100ms));
    const FetchOptions v1 = TestFetchOptions(HttpStack::V1, 200, 300);
    const FetchOptions v3 = TestFetchOptions(HttpStack::V3, 700, 300);

    auto start = Clock::now();
    const FetchResult page = FetchPageV1(trickle.url(), v1);
    qint64 elapsed = MsSince(start);
    EXPECT_EQ(page.statusCode, -1);
    EXPECT_EQ(page.body, "");
    // The message names the cap as a number, so changing the 200 or 300 ms options changes the
    // expected "2000 ms" text.
    EXPECT_TRUE(page.errorMessage.contains("2000 ms")) << page.errorMessage.toStdString();
    // 1950 is 50 ms under the 2000 ms cap; 3000 bounds a slow run.
    EXPECT_GE(elapsed, 1950);
    EXPECT_LT(elapsed, 3000);

    start = Clock::now();
    EXPECT_EQ(ProbeStatusV1(trickle.url(), v1), "-1");
    elapsed = MsSince(start);
    EXPECT_GE(elapsed, 1950);
    EXPECT_LT(elapsed, 3000);

    start = Clock::now();
    const FetchResult page3 = FetchPageV3(trickle.url(), v3);
    elapsed = MsSince(start);
    EXPECT_EQ(page3.statusCode, 404);
    EXPECT_EQ(page3.body, "");
    EXPECT_TRUE(page3.errorMessage.contains("700 ms")) << page3.errorMessage.toStdString();
    // 680 is 20 ms under the 700 ms connection time-out.
    EXPECT_GE(elapsed, 680);
    EXPECT_LT(elapsed, 1500);

    start = Clock::now();
    EXPECT_EQ(ProbeStatusV3(trickle.url(), v3), "404");
    // Only an upper bound is checked for the V3 probe.
    EXPECT_LT(MsSince(start), 1500);
}

TEST(FetchStop, StopMidTransferReturnsWithin100Ms)
{
    // One byte every 50 ms keeps the transfer going well past the 300 ms before the stop, and the
    // 5000 ms time-outs leave the stop flag as the only thing that ends it.
    RawTcpServer trickle(test::TrickleSession(kHead, 50ms));
    for (HttpStack stack : {HttpStack::V1, HttpStack::V3}) {
        SCOPED_TRACE(test::StackName(stack));
        // A new flag for each stack, so the true value left by the first pass does not end the
        // second fetch at once.
        std::atomic<bool> stop{false};
        Clock::time_point stoppedAt;
        std::thread stopper([&] {
            std::this_thread::sleep_for(300ms);
            // stoppedAt is written before the flag is set and read only after join, so the main
            // thread sees the value written.
            stoppedAt = Clock::now();
            stop = true;
        });
        const FetchResult got =
            FetchPage(trickle.url(), TestFetchOptions(stack, 5000, 5000), &stop);
        const auto returnedAt = Clock::now();
        stopper.join();
        // The delay runs from just before the flag is set to the return of FetchPage, so it
        // measures how quickly the fetch notices the stop.
        EXPECT_LT(returnedAt - stoppedAt, 100ms);
        EXPECT_EQ(got.statusCode, stack == HttpStack::V1 ? -1 : 404);
        EXPECT_EQ(got.body, "");
        EXPECT_TRUE(got.errorMessage.contains("stopped")) << got.errorMessage.toStdString();
    }
}

// Each thread has its own client: parallel fetches get their own pages, and a stop flag only
// ends the fetch it was given to.
TEST(FetchThreads, ParallelFetchesDoNotDisturbEachOther)
{
    // The /n/<digits> path answers "page <digits>"; the body the fetch returns ends in CRLF, as
    // the check below expects.
    test::LocalHttpServer site;
    site.get(R"(/n/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content("page " + std::string(req.matches[1]), "text/html");
    });
    site.start();
    RawTcpServer silent(test::SilentSession());

    // A V1 fetch on the silent server runs with 5000 ms time-outs during all the parallel fetches,
    // and only this flag can end it.
    std::atomic<bool> stopSilent{false};
    FetchResult silentResult;
    std::thread waiting([&] {
        silentResult =
            FetchPageV1(silent.url(), TestFetchOptions(HttpStack::V1, 5000, 5000), &stopSilent);
    });
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                // n is unique across threads, for example 207 for thread 2, request 7, so a page
                // delivered to the wrong request shows as a wrong body.
                const int n = t * 100 + i;
                // Odd requests use V3 and even ones V1, so each thread alternates stacks.
                const HttpStack stack = i % 2 ? HttpStack::V3 : HttpStack::V1;
                const FetchResult got =
                    FetchPage(site.url(QStringLiteral("/n/%1").arg(n)), TestFetchOptions(stack));
                // Mismatches are counted in an atomic and checked once, on the main thread, after
                // all workers are done.
                if (got.statusCode != 200 || got.body != QStringLiteral("page %1\r\n").arg(n))
                    ++wrong;
            }
        });
    }
    for (std::thread &w : workers)
        w.join();
    // The stop comes only after every worker has joined, so the silent fetch stayed open through
    // all the parallel requests.
    stopSilent = true;
    waiting.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(silentResult.statusCode, -1);
    EXPECT_TRUE(silentResult.errorMessage.contains("stopped"));
}

} // namespace
} // namespace pw
