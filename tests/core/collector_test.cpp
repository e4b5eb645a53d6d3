// Crawls of small local sites: what lands in PAGES, LINKS and TAGS, in the page list and the
// category list, and what the observer is told.
#include "crawl/collector.h"
#include "crawl_run.h"
#include "crawl_test_support.h"
#include "local_http_server.h"
#include "store/project_store.h"
#include "urls/wildcard_mask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

// Wraps head and body markup in a minimal HTML document, so tests give only the parts they check.
QString Page(const QString &head, const QString &body)
{
    return "<html><head>" + head + "</head><body>" + body + "</body></html>";
}

// toStdString gives UTF-8, which is what the server's response helpers take as std::string.
std::string Utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Pages are admitted breadth-first in link order. Home is at depth 0; the links it admits are at
// depth 1, with the second post.html link not admitted again; deep/x.html, found on the post, is
// at depth 2. The mailto and external links are recorded but never admitted.
TEST(Collector, CrawlsBreadthFirstAndStoresEveryPageLinkAndHeading)
{
    LocalHttpServer site;
    const QString home = Page("<title>Home &amp; Garden</title>"
                              "<meta name=\"description\" content=\"The start page\">",
                              "<h1>Welcome</h1><h2>Two\n lines</h2><h3> </h3><p>one two three</p>"
                              "<a href=\"/blog/post.html\">Post</a>"
                              "<a href=\"/blog/post.html\" rel=\"nofollow\">Post again</a>"
                              "<a href=\"page.html\">Page <b>bold</b></a>"
                              "<a href=\"mailto:me@example.com\">Mail</a>"
                              "<a href=\"http://external.invalid/x\">Ext</a>"
                              "<a href=\"/missing\">Missing</a>"
                              "<a href=\"/dup.html\">Dup</a>"
                              "<map><area href=\"/Area.html\" title=\"Area\"></map>");
    const QString post = Page("<title>Post</title>", "<h1>Post</h1><h4>Small</h4>"
                                                     "<a href=\"../deep/x.html\">Deep</a>"
                                                     "<a href=\"/\">Home</a>");
    const QString leaf = Page("<title>Leaf</title>", "<p>the same words here</p>");
    site.get("/", Respond(200, Utf8(home)));
    site.get("/blog/post.html", Respond(200, Utf8(post)));
    site.get("/page.html", Respond(200, Utf8(leaf)));
    site.get("/dup.html", Respond(200, Utf8(leaf)));
    site.get("/area.html", Respond(200, Utf8(Page("<title>Area</title>", ""))));
    site.get("/deep/x.html", Respond(200, Utf8(Page("<title>Deep</title>", ""))));
    site.get("/missing", Respond(404, "<title>Not here</title>"));
    site.start();

    CrawlRun run;
    const QString start = site.url("/");
    run.crawl(run.options(start));

    const QString o = site.url("");
    // The 404 page keeps its row with an empty title; "/Area.html" is admitted as "/area.html"
    // because the area scanner lower-cases its href.
    EXPECT_EQ(run.pages(), (Rows{
                               {start, "0", "200", "Home & Garden"},
                               {o + "/blog/post.html", "1", "200", "Post"},
                               {o + "/page.html", "1", "200", "Leaf"},
                               {o + "/missing", "1", "404", ""},
                               {o + "/dup.html", "1", "200", "Leaf"},
                               {o + "/area.html", "1", "200", "Area"},
                               {o + "/deep/x.html", "2", "200", "Deep"},
                           }));
    // The start URL is recorded as a link from an empty URL, with no follow flag and no anchor.
    EXPECT_EQ(run.links(""), (Rows{{start, "", "Internal", ""}}));
    // Every link is stored as found, including the repeat of post.html and the nofollow one;
    // markup inside an anchor is dropped, as "Page <b>bold</b>" becomes "Page bold".
    EXPECT_EQ(run.links(start), (Rows{
                                    {o + "/blog/post.html", "dofollow", "Internal", "Post"},
                                    {o + "/blog/post.html", "NOFOLLOW", "Internal", "Post again"},
                                    {o + "/page.html", "dofollow", "Internal", "Page bold"},
                                    {"mailto:me@example.com", "dofollow", "External", "Mail"},
                                    {"http://external.invalid/x", "dofollow", "External", "Ext"},
                                    {o + "/missing", "dofollow", "Internal", "Missing"},
                                    {o + "/dup.html", "dofollow", "Internal", "Dup"},
                                    {o + "/area.html", "dofollow", "Internal", "area"},
                                }));
    EXPECT_EQ(run.links(o + "/blog/post.html"),
              (Rows{{o + "/deep/x.html", "dofollow", "Internal", "Deep"},
                    {start, "dofollow", "Internal", "Home"}}));
    // The H2 holding a newline gives one row per line, leading space kept, and the blank H3 gives
    // none.
    EXPECT_EQ(QueryRows(run.store, "SELECT URL, TAG, VALUE FROM TAGS ORDER BY ID;"),
              (Rows{{start, "H1", "Welcome"},
                    {start, "H2", "Two"},
                    {start, "H2", " lines"},
                    {o + "/blog/post.html", "H1", "Post"},
                    {o + "/blog/post.html", "H4", "Small"}}));
    EXPECT_EQ(QueryRows(run.store, "SELECT DESCRIPTION, H1TAG FROM PAGES WHERE DEEP=0;"),
              (Rows{{"The start page", "Welcome"}}));

    // The page list mirrors the PAGES rows; a page that is not 200 is not counted.
    const Rows stored =
        QueryRows(run.store, "SELECT URL, DEEP, STATUSCODE, LOADTIME, WORDCOUNT, CONTENTHASH "
                             "FROM PAGES ORDER BY ID;");
    // The in-memory list is checked field by field against PAGES, row for row in the same order.
    const std::vector<TInternalUrl> list = run.urls.snapshot();
    ASSERT_EQ(list.size(), stored.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const TInternalUrl &e = list[i];
        SCOPED_TRACE(Utf8(e.FPage));
        // PAGES stores 0 words for a page that is not 200, while the list holds -1 for it.
        EXPECT_EQ((QStringList{e.FPage, QString::number(e.FDeep), e.FResponse, e.FTime,
                               QString::number(e.FResponse == "200" ? e.FWords : 0),
                               e.FContentHash.toString()}),
                  stored[i]);
        EXPECT_EQ(e.FLength, QString::number(e.FPage.size() - 7));
        // The load time has one decimal digit; the list may hold either decimal mark.
        EXPECT_TRUE(QRegularExpression("^\\d+[.,]\\d$").match(e.FTime).hasMatch()) << Utf8(e.FTime);
        if (e.FResponse == "200")
            EXPECT_GT(e.FWords, 0);
        else
            EXPECT_EQ(e.FWords, -1);
    }
    // Same readable text, same hash; a page without body has none.
    EXPECT_EQ(list[2].FContentHash, list[4].FContentHash);
    EXPECT_EQ(list[2].FContentHash.toString().size(), 40);
    EXPECT_NE(list[0].FContentHash, list[2].FContentHash);
    EXPECT_TRUE(list[3].FContentHash.isEmpty());

    // The categories are the first path folders of the admitted pages, blog and deep, once each.
    EXPECT_EQ(run.categories.snapshot(), (QStringList{"blog", "deep"}));
    EXPECT_EQ(run.observer.calls(),
              (QStringList{"RunClockStart", "CrawlCompleted(1)", "RunClockStop"}));
    // Seven URLs were admitted, one for each PAGES row above.
    EXPECT_EQ(run.state.AdmittedCount.load(), 7u);
}

// The limit caps how many URLs are admitted, not how many pages are scanned for links: home is
// still fully scanned, so all three of its links are stored with either limit.
TEST(Collector, PageLimitCountsAdmittedUrlsButEveryLinkIsRecorded)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<a href=\"/a\">A</a><a href=\"/b\">B</a><a href=\"/a\">A</a>"));
    site.get("/a", Respond(200, "<a href=\"/c\">C</a>"));
    site.start();

    for (const quint64 limit : {1u, 2u}) {
        SCOPED_TRACE(limit);
        CrawlRun run;
        CrawlOptions options = run.options(site.url("/"));
        options.pageLimit = limit;
        run.crawl(options);
        const QString o = site.url("");
        Rows expected = {{site.url("/"), "0", "200", ""}};
        if (limit == 2)
            expected.push_back({o + "/a", "1", "200", ""});
        EXPECT_EQ(run.pages(), expected);
        EXPECT_EQ(run.links(site.url("/")), (Rows{{o + "/a", "dofollow", "Internal", "A"},
                                                  {o + "/b", "dofollow", "Internal", "B"},
                                                  {o + "/a", "dofollow", "Internal", "A"}}));
        // The page list holds exactly as many entries as the limit allows.
        EXPECT_EQ(run.urls.size(), qsizetype(limit));
    }
}

TEST(Collector, RedirectTargetIsQueuedInsteadOfScanningTheRedirectedPage)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<a href=\"/old\">Old</a>"));
    site.get("/old", Redirect(301, "/new"));
    site.get("/new", Respond(200, "<title>New</title><a href=\"/from-new\">N</a>"));
    site.get("/from-new", Respond(200, "<title>Leaf</title>"));
    site.start();
    const QString o = site.url("");

    struct Case {
        HttpStack stack;
        bool follow;
        Rows pages;
        Rows linksOfOld;
    };
    const Case cases[] = {
        // The redirect is queued with the depth last given to links (1), not its page's + 1.
        {HttpStack::V1,
         true,
         {{o + "/", "0", "200", ""},
          {o + "/old", "1", "301", ""},
          {o + "/new", "1", "200", "New"},
          {o + "/from-new", "2", "200", "Leaf"}},
         {{o + "/new", "", "Internal", ""}}},
        {HttpStack::V1, false, {{o + "/", "0", "200", ""}, {o + "/old", "1", "301", ""}}, {}},
        // The second stack follows the redirect itself and reports the final page.
        {HttpStack::V3,
         true,
         {{o + "/", "0", "200", ""},
          {o + "/old", "1", "200", "New"},
          {o + "/new", "1", "200", "New"},
          {o + "/from-new", "2", "200", "Leaf"}},
         {{o + "/new", "", "Internal", ""}}},
        {HttpStack::V3,
         false,
         {{o + "/", "0", "200", ""},
          {o + "/old", "1", "200", "New"},
          {o + "/from-new", "2", "200", "Leaf"}},
         {{o + "/from-new", "dofollow", "Internal", "N"}}},
    };
    // Each case runs a fresh crawl on the same site, so the stack and the follow option are all
    // that differ.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "V" << (c.stack == HttpStack::V1 ? 1 : 3) << " follow=" << c.follow);
        CrawlRun run;
        CrawlOptions options = run.options(o + "/");
        options.httpStack = c.stack;
        options.live->followRedirects = c.follow;
        run.crawl(options);
        EXPECT_EQ(run.pages(), c.pages);
        EXPECT_EQ(run.links(o + "/old"), c.linksOfOld);
    }
}

TEST(Collector, StopDuringASlowPageKeepsItsAdmissionRowAndCompletesOnce)
{
    // Answers with a status line and then one byte a second, for far longer than the test.
    RawTcpServer slow(TrickleSession("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                     "Content-Length: 100000\r\n\r\n<title>Slow</title>",
                                     std::chrono::milliseconds(1000)));
    LocalHttpServer site;
    const QString slowUrl = slow.url("/slow");
    site.get("/", Respond(200, Utf8("<a href=\"/a\">A</a><a href=\"" + slowUrl +
                                    "\">S</a><a href=\"/b\">B</a>")));
    site.get("/a", Respond(200, "<title>A</title>"));
    site.get("/b", Respond(200, "<title>B</title>"));
    site.start();

    // One request at a time, and several in flight: /b is then fetched while the slow page
    // holds the crawl up, and must not be stored after the stop either.
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        CrawlRun run;
        CrawlOptions options = run.options(site.url("/"));
        options.responseTimeoutMs = 60000;
        options.connectionTimeoutMs = 60000;
        options.threads = threads;
        std::thread stopper;
        // When the crawl reaches the slow page, a thread raises the stop flag 300 ms later, while
        // the transfer is still trickling; the thread is joined once the crawl returns.
        run.observer.onPage = [&](const QString &url) {
            if (url == slowUrl)
                stopper = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    run.state.StopRequested.store(true);
                });
        };
        QElapsedTimer clock;
        clock.start();
        run.crawl(options);
        stopper.join();

        // The slow body would take far longer than 20 seconds, so finishing under that bound shows
        // the stop cut the transfer.
        EXPECT_LT(clock.elapsed(), 20000) << "the stop did not cut the transfer";
        const QString o = site.url("");
        // The slow page and /b keep the row written when they were admitted, with a NULL status
        // and title, shown as "<null>".
        EXPECT_EQ(run.pages(), (Rows{{o + "/", "0", "200", ""},
                                     {o + "/a", "1", "200", "A"},
                                     {slowUrl, "1", "<null>", "<null>"},
                                     {o + "/b", "1", "<null>", "<null>"}}));
        EXPECT_EQ(QueryRows(run.store, "SELECT COUNT(*) FROM PAGES WHERE LOADTIME IS NULL;"),
                  (Rows{{"2"}}));
        // Entry 2 is the slow page; its status and load time stay empty in the list as in the
        // store.
        const TInternalUrl slowEntry = run.urls.at(2);
        EXPECT_EQ(slowEntry.FResponse, "");
        EXPECT_EQ(slowEntry.FTime, "");
        EXPECT_EQ(run.observer.calls(),
                  (QStringList{"RunClockStart", "CrawlCompleted(1)", "RunClockStop"}));
    }
}

// The project file outlives the locale it was crawled under: a German crawl must not store
// "0,1", which an English reader would take for no number.
TEST(Collector, LoadTimesAreWrittenWithAPointWhateverTheLocale)
{
    // Sets the default locale and puts the old one back on leaving scope, so the German locale
    // cannot leak into later tests.
    struct DefaultLocale {
        const QLocale saved;
        explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
        ~DefaultLocale() { QLocale::setDefault(saved); }
    } german(QLocale(QLocale::German, QLocale::Germany));
    // Checks that the German comma is in force, so a point in the stored times shows the locale
    // was ignored rather than never set.
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    LocalHttpServer site;
    site.get("/", Respond(200, "<title>Home</title><a href=\"/a\">A</a>"));
    site.get("/a", Respond(200, "<title>A</title>"));
    site.start();

    CrawlRun run;
    run.crawl(run.options(site.url("/")));

    const Rows stored = QueryRows(run.store, "SELECT LOADTIME FROM PAGES ORDER BY ID;");
    const std::vector<TInternalUrl> list = run.urls.snapshot();
    ASSERT_EQ(stored.size(), 2u);
    ASSERT_EQ(list.size(), 2u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d$").match(stored[i].at(0)).hasMatch())
            << Utf8(stored[i].at(0));
        // The list holds the same point-formatted text as the store.
        EXPECT_EQ(list[i].FTime, stored[i].at(0));
    }
}

TEST(Collector, InvalidIgnoreMaskEndsTheCrawlWithItsMessage)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<a href=\"/a\">A</a>"));
    site.start();

    CrawlRun run;
    CrawlOptions options = run.options(site.url("/"));
    // The masks are separated by CR LF; the second is not a valid mask, so the crawl ends before
    // any page is fetched.
    options.ignoreUrlMasks = QStringLiteral("*/private/*\r\n[a-");
    run.crawl(options);

    const auto invalid = WildcardMask(QStringLiteral("[a-")).error();
    ASSERT_TRUE(invalid.has_value());
    EXPECT_TRUE(invalid->message().startsWith("'[a-' is an invalid mask at ("));
    // The failure is reported after RunClockStop, with the mask's own message, and no
    // CrawlCompleted comes.
    EXPECT_EQ(run.observer.calls(), (QStringList{"RunClockStart", "RunClockStop",
                                                 "CrawlFailed(" + invalid->message() + ")"}));
    EXPECT_EQ(run.pages(), Rows{});
}

TEST(Collector, UnreachableStartUrlIsStoredWithTheStatusOfItsStack)
{
    // UnusedLocalPort gives a port with nothing listening, so the connection is refused.
    const QString start = QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLocalPort());
    // The two stacks report the same refused connection differently: V1 stores -1 and V3 stores
    // 404.
    for (const auto &[stack, status] : {std::pair{HttpStack::V1, "-1"}, {HttpStack::V3, "404"}}) {
        CrawlRun run;
        CrawlOptions options = run.options(start);
        options.httpStack = stack;
        run.crawl(options);
        EXPECT_EQ(run.pages(), (Rows{{start, "0", status, ""}}));
        EXPECT_EQ(run.observer.calls(),
                  (QStringList{"RunClockStart", "CrawlCompleted(1)", "RunClockStop"}));
    }
}

// A plain file path as the start URL is read from disk and stored with status 200, with its title,
// H1 and words.
TEST(Collector, LocalFilePageIsReadAndGetsStatus200)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<title>From disk</title><h1>Local</h1><p>four words of text</p>");
    file.close();

    CrawlRun run;
    run.crawl(run.options(path));
    EXPECT_EQ(run.pages(), (Rows{{path, "0", "200", "From disk"}}));
    EXPECT_EQ(QueryRows(run.store, "SELECT WORDCOUNT > 0, H1TAG FROM PAGES;"),
              (Rows{{"1", "Local"}}));
}

// With both flags on, H1 and anchor text lose their markup and entities; with both off the raw
// markup is stored and no words are counted.
TEST(Collector, StripMarkupAndWordCountOptions)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<h1>Big <span>news</span></h1><p>some words</p>"
                               "<a href=\"/x\">Go <b>now</b> &amp; here</a>"));
    site.start();

    struct Case {
        bool strip;
        bool count;
        QString h1;
        QString anchor;
    };
    const Case cases[] = {
        {true, true, "Big news", "Go now & here"},
        {false, false, "Big <span>news</span>", "Go <b>now</b> &amp; here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "strip=" << c.strip << " count=" << c.count);
        CrawlRun run;
        CrawlOptions options = run.options(site.url("/"));
        options.pageLimit = 1;
        options.live->stripHtmlMarkup = c.strip;
        options.live->displayWordCount = c.count;
        run.crawl(options);
        const qint32 words = run.urls.at(0).FWords;
        EXPECT_EQ(QueryRows(run.store, "SELECT H1TAG, WORDCOUNT FROM PAGES;"),
                  (Rows{{c.h1, QString::number(c.count ? words : 0)}}));
        EXPECT_EQ(c.count, words > 0);
        if (!c.count) {
            // With counting off the list holds -1, not 0.
            EXPECT_EQ(words, -1);
        }
        EXPECT_EQ(QueryRows(run.store, "SELECT VALUE FROM TAGS;"), (Rows{{c.h1}}));
        EXPECT_EQ(QueryRows(run.store, "SELECT ANCHOR FROM LINKS WHERE URL<>'';"),
                  (Rows{{c.anchor}}));
    }
}

TEST(Collector, MarkupFlagSwitchedWhilePagesAreLoadedAheadIsTheOneStored)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<h1>Big <span>news</span></h1><a href=\"/x\">Go <b>now</b></a>"));
    site.get("/x", Respond(200, "<h1>Small <span>news</span></h1>"));
    site.start();

    // The pages are loaded, and their fields computed, before they are stored; the flag is
    // switched in between, right before the first page is stored.
    CrawlRun run;
    CrawlOptions options = run.options(site.url("/"));
    options.live->stripHtmlMarkup = true;
    // Row 0 is the first page stored, so the flag turns off after both pages were loaded with it
    // on.
    run.observer.onRowChanged = [&](qint64 row) {
        if (row == 0)
            options.live->stripHtmlMarkup = false;
    };
    run.crawl(options);
    // Both pages keep their markup: the flag in force when a page is stored is the one used, not
    // the one in force when it was loaded.
    EXPECT_EQ(QueryRows(run.store, "SELECT H1TAG FROM PAGES ORDER BY ID;"),
              (Rows{{"Big <span>news</span>"}, {"Small <span>news</span>"}}));
    EXPECT_EQ(QueryRows(run.store, "SELECT ANCHOR FROM LINKS WHERE URL<>'';"),
              (Rows{{"Go <b>now</b>"}}));
}

// Drives TCollector directly with a fetcher that records each URL fetched and how many fetches
// overlap; the 2 ms pause leaves room for an overlap to show.
TEST(Collector, FetchesOneAtATimeInAdmissionOrder)
{
    LocalHttpServer site;
    std::string home;
    for (int i = 0; i < 12; ++i)
        home += "<a href=\"/p" + std::to_string(i) + "\">P</a>";
    site.get("/", Respond(200, home));
    site.get("/p.*", Respond(200, "<a href=\"/\">Home</a><p>text</p>"));
    site.start();

    CrawlRun run;
    const CrawlOptions options = run.options(site.url("/"));
    std::mutex mutex;
    QStringList fetched;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    const PageFetcher fetch = DefaultPageFetcher(options);
    TCollector collector(options, run.state, run.urls, run.categories, run.store, run.observer);
    collector.setFetcher([&](const QString &url, const std::atomic<bool> &stop) {
        // running counts fetches under way; mostAtOnce keeps the highest count seen.
        mostAtOnce = std::max(mostAtOnce.load(), ++running);
        {
            std::lock_guard lock(mutex);
            fetched.append(url);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        FetchResult result = fetch(url, stop);
        --running;
        return result;
    });
    QString error;
    // Run outside CrawlRun, so the test itself opens the store and sets PageLimit before the
    // collector starts.
    ASSERT_TRUE(run.store.openForCrawl(DatabaseLocation::Memory, QString(),
                                       run.dir.filePath(QStringLiteral("work.db")), &error));
    run.state.PageLimit.store(options.pageLimit);
    collector.start();
    collector.wait();

    QStringList admitted;
    for (const TInternalUrl &entry : run.urls.snapshot())
        admitted.append(entry.FPage);
    // Home plus its twelve links gives 13; the links back to home are not admitted again.
    EXPECT_EQ(admitted.size(), 13);
    // Fetches happen in the order of admission, and never more than one at a time.
    EXPECT_EQ(fetched, admitted);
    EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(Collector, ScopeDecidesWhichHostsAreInternal)
{
    // *.localhost names resolve to the loopback address, so one server plays three hosts.
    LocalHttpServer hosts;
    std::string home; // written once the port is known
    // The handler reads home by reference, so it serves the links written after the port is known.
    hosts.get("/", [&home](const httplib::Request &, httplib::Response &res) {
        res.set_content(home, "text/html");
    });
    hosts.get("/x", Respond(200, "<title>X</title>"));
    hosts.get("/y", Respond(200, "<title>Y</title>"));
    hosts.start();
    const QString port = QString::number(hosts.port());
    const QString start = "http://www.site.localhost:" + port + "/";
    const QString blogX = "http://blog.site.localhost:" + port + "/x";
    const QString otherY = "http://other.localhost:" + port + "/y";
    home = Utf8("<a href=\"" + blogX + "\">B</a><a href=\"" + otherY + "\">O</a>");

    for (const CrawlScope scope : {CrawlScope::Domain, CrawlScope::Subdomain}) {
        const bool domain = scope == CrawlScope::Domain;
        SCOPED_TRACE(domain ? "Domain" : "Subdomain");
        CrawlRun run;
        CrawlOptions options = run.options(start);
        options.scope = scope;
        run.crawl(options);
        Rows pages = {{start, "0", "200", ""}};
        if (domain)
            pages.push_back({blogX, "1", "200", "X"});
        EXPECT_EQ(run.pages(), pages);
        EXPECT_EQ(run.links(start),
                  (Rows{{blogX, "dofollow", domain ? "Internal" : "External", "B"},
                        {otherY, "dofollow", "External", "O"}}));
    }
}
