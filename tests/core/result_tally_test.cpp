#include "crawl_run.h"
#include "local_http_server.h"
#include "results/result_queries.h"
#include "results/result_refresh.h"
#include "results/result_tally.h"

#include <QRegularExpression>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <thread>

using namespace pw;
using namespace pw::test;

namespace
{

QStringList Lines(const GroupedList &list)
{
    QStringList out;
    for (const GroupedEntry &row : list)
        out << row.caption + u'=' + row.occurrence;
    return out;
}

QStringList Lines(const std::vector<TFoundlinks> &links)
{
    QStringList out;
    for (const TFoundlinks &row : links)
        out << row.FPage + u' ' + row.FType + u'=' + row.FCount + u'|' + row.FResponse;
    return out;
}

// The link list as the views read it.
std::vector<TFoundlinks> FilledLinks(ResultTally &tally, ResultSnapshot *lists)
{
    std::shared_ptr<const CountedRows> counted;
    tally.fill(&counted, lists);
    FoundLinkList links;
    links.assign(counted);
    return links.snapshot();
}

QStringList Grouped(const GroupedCounter &counter)
{
    QStringList out;
    counter.forEach([&](const QString &text, bool null, qint32 count, const QString &) {
        out << (null ? QStringLiteral("<NULL>") : text) + u'=' + QString::number(count);
    });
    return out;
}

// Texts whose order differs between UTF-16 units and the store's UTF-8 bytes (a character above
// U+FFFF against one in U+E000..U+FFFF), case, prefixes, the empty text, and a lone surrogate,
// which the store keeps as a replacement character.
const QStringList kTexts = {
    QStringLiteral("b"),
    QStringLiteral("B"),
    QStringLiteral("ba"),
    QStringLiteral(""),
    QString::fromUtf8("\xc3\xa9"),
    QString::fromUtf8("\xef\xbf\xbd"),
    QString(QChar(0xE000)),
    QString::fromUtf8("\xf0\x9f\x98\x80"),
    QString(QChar(0xD800)) + u'x',
    QString::fromUtf8("\xef\xbf\xbdx"),
    QStringLiteral("a b"),
    QStringLiteral("ab"),
    // The same, past the first few characters.
    QStringLiteral("https://s/p") + QChar(0xE000),
    QString::fromUtf8("https://s/p\xf0\x9f\x98\x80"),
    QStringLiteral("https://s/pa"),
    QStringLiteral("https://s/p"),
    // Longer than the table keeps lengths for.
    QString(70000, u'x'),
    QString(70000, u'x') + u'y',
};

class GroupedCounterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_store.openForCrawl(DatabaseLocation::Memory, QString(),
                                         m_dir.filePath(QStringLiteral("work.db")), &error))
            << error.toStdString();
    }
    void sql(const QString &statement, const QStringList &values)
    {
        QString error;
        ASSERT_TRUE(m_store.execute(statement, values, &error)) << error.toStdString();
    }

    QTemporaryDir m_dir;
    ProjectStore m_store;
};

// The counts kept row by row come out in the order of the store's own grouping, for the
// unindexed (TAGS) and the indexed (PAGES.TITLE) tie orders, NULL included, including after
// groups lose rows and one empties.
TEST_F(GroupedCounterTest, OrdersAsTheStoreGroups)
{
    GroupedCounter headings(TieOrder::Descending);
    GroupedCounter titles(TieOrder::Ascending);
    int nullRows = 0;
    // Counts 1 to 3 over the texts, so that most counts tie.
    for (int i = 0; i < kTexts.size(); ++i) {
        for (int n = 0; n <= i % 3; ++n) {
            sql(QStringLiteral("insert into TAGS (URL,TAG,VALUE) values ('u','H2',?);"),
                {kTexts[i]});
            headings.add(kTexts[i]);
            sql(QStringLiteral("insert into PAGES (URL,TITLE) values ('u',?);"), {kTexts[i]});
            titles.add(kTexts[i]);
        }
        if (i % 4 == 0) {
            sql(QStringLiteral("insert into PAGES (URL) values (?);"), {kTexts[i]});
            titles.addNull(1);
            ++nullRows;
        }
        if (i == 5) // settled midway, as a refresh during a crawl does
            titles.settle();
    }
    // A queued page fetched: NULL loses a row, its title gains one.
    sql(QStringLiteral("update PAGES set TITLE='ab' where ID=(select min(ID) from PAGES where "
                       "TITLE is NULL);"),
        {});
    titles.addNull(-1);
    --nullRows;
    titles.add(QStringLiteral("ab"));
    headings.settle();
    titles.settle();

    GroupedList stored;
    QString error;
    ASSERT_TRUE(QueryHeadings(m_store, QStringLiteral("H2"), &stored, &error));
    EXPECT_EQ(Grouped(headings), Lines(stored));
    ASSERT_TRUE(QueryTitles(m_store, &stored, &error));
    QStringList expected = Lines(stored);
    expected.replaceInStrings(NotCheckedYetText() + u'=', QStringLiteral("<NULL>="));
    EXPECT_EQ(Grouped(titles), expected);

    // Every NULL row fetched: the NULL group leaves the list.
    sql(QStringLiteral("update PAGES set TITLE='b' where TITLE is NULL;"), {});
    titles.addNull(-nullRows);
    titles.add(QStringLiteral("b"), nullRows);
    titles.settle();
    ASSERT_TRUE(QueryTitles(m_store, &stored, &error));
    EXPECT_EQ(Grouped(titles), Lines(stored));
    EXPECT_FALSE(Grouped(titles).join(u'\n').contains(QStringLiteral("<NULL>")));
}

// Settled after every batch of rows, the order equals a sort of all the counts: groups that
// gain and lose rows, the NULL group coming and going, many ties, and texts that always fall
// between the same two neighbours until the room between their ranks runs out.
TEST(GroupedCounterOrder, EachSettleEqualsASortOfAllCounts)
{
    for (const TieOrder ties : {TieOrder::Ascending, TieOrder::Descending}) {
        GroupedCounter counter(ties);
        std::map<QByteArray, int> counts;
        int nullCount = 0;
        const auto add = [&](const QByteArray &text, int delta) {
            counter.add(QString::fromLatin1(text), delta);
            counts[text] += delta;
        };
        std::mt19937 random(7);
        QByteArray crowded = "m";
        add("n", 1);
        for (int batch = 0; batch < 150; ++batch) {
            for (int row = int(random() % 200); row > 0; --row)
                add("t" + QByteArray::number(int(random() % 300)), 1);
            crowded += '\x7f'; // after the last one, before "n"
            add(crowded, 1);
            if (random() % 3 == 0) {
                counter.addNull(1);
                ++nullCount;
            } else if (nullCount > 0) {
                counter.addNull(-1);
                --nullCount;
            }
            for (auto &[text, count] : counts) {
                if (count > 0 && random() % 10 == 0)
                    add(text, -1);
            }
            counter.settle();

            std::vector<std::pair<int, QByteArray>> expected;
            for (const auto &[text, count] : counts) {
                if (count > 0)
                    expected.push_back({count, text});
            }
            std::sort(expected.begin(), expected.end(), [&](const auto &a, const auto &b) {
                if (a.first != b.first)
                    return a.first > b.first;
                return ties == TieOrder::Ascending ? a.second < b.second : a.second > b.second;
            });
            QStringList lines;
            if (nullCount > 0 && ties == TieOrder::Ascending)
                lines << QStringLiteral("<NULL>=%1").arg(nullCount);
            for (const auto &[count, text] : expected)
                lines << QString::fromLatin1(text) + u'=' + QString::number(count);
            if (nullCount > 0 && ties == TieOrder::Descending)
                lines << QStringLiteral("<NULL>=%1").arg(nullCount);
            // Sorted by count first: the NULL group moves to its count's place.
            std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
                return a.section(u'=', -1).toInt() > b.section(u'=', -1).toInt();
            });
            ASSERT_EQ(Grouped(counter), lines) << "batch " << batch;
        }
    }
}

// A site of 160 pages whose titles, descriptions, headings and anchors repeat, with empty and
// non-ASCII texts, external links, a missing page and a redirect.
std::string SitePage(int page)
{
    static const char *const words[] = {
        "alpha", "beta", "", "gamma", "d\xc3\xa9j\xc3\xa0", "\xf0\x9f\x98\x80 smile"};
    const auto word = [](int i) { return std::string(words[i % 6]); };
    std::string html =
        "<html><head><title>" + word(page % 5) + " " + std::to_string(page % 7) + "</title>";
    if (page % 3 != 0)
        html += "<meta name=\"description\" content=\"" + word(page / 4) + "\">";
    html += "</head><body><h1>" + word(page % 4) + "</h1>";
    if (page % 2 == 0)
        html += "<h2>" + word(page) + "</h2><h3>" + word(page / 3) + "</h3>";
    if (page % 5 == 0)
        html += "<h4>" + word(page + 1) + "</h4>";
    for (int k = 1; k <= 6; ++k) {
        const int target = (page * 7 + k * 13) % 160;
        html += "<a href=\"/p/" + std::to_string(target) + "\">" + word(target + k) + "</a>";
    }
    html += "<a href=\"http://elsewhere.invalid/" + std::to_string(page % 9) + "\">out</a>";
    if (page % 11 == 0)
        html += "<a href=\"/gone\">gone</a><a href=\"/moved\">moved</a>";
    return html + "</body></html>";
}

// A crawl whose lists are counted from its written rows, taken and counted several times while
// it runs, ends with the lists that the grouped queries give for the same store: every list,
// with counts, ties, NULL titles of pages left queued by a stop, and the links' types.
TEST(ResultTallyCrawl, EqualsTheGroupedQueries)
{
    LocalHttpServer site;
    site.get("/p/([0-9]+)", [](const httplib::Request &request, httplib::Response &response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response.set_content(SitePage(std::stoi(request.matches[1].str())), "text/html");
    });
    site.get("/", Respond(200, "<a href=\"/p/1\">one</a><a href=\"/p/2\">two</a>"));
    site.get("/gone", Respond(404, "gone"));
    site.get("/moved", Redirect(301, "/p/3"));
    site.start();

    CrawlRun run;
    CrawlOptions options = run.options(site.url());
    options.pageLimit = 150;
    options.threads = 4;
    QString error;
    ASSERT_TRUE(run.store.openForCrawl(DatabaseLocation::Memory, QString(),
                                       run.dir.filePath(QStringLiteral("work.db")), &error));
    run.state.PageLimit.store(options.pageLimit);
    auto written = std::make_shared<WrittenRows>();
    ResultTally tally;
    int takenWithRows = 0;
    {
        TCollector collector(options, run.state, run.urls, run.categories, run.store, run.observer);
        collector.setWrittenRows(written);
        collector.start();
        while (!collector.wait(40)) {
            const WrittenRowBatch batch = written->take();
            takenWithRows += batch.links.empty() ? 0 : 1;
            // Stopped midway, so that pages stay queued with NULL titles.
            if (takenWithRows == 4)
                collector.requestStop();
            tally.apply(batch);
            ResultSnapshot lists;
            FilledLinks(tally, &lists);
        }
    }
    tally.apply(written->take());
    ASSERT_FALSE(written->incomplete());
    EXPECT_GE(takenWithRows, 2) << "the crawl ended before the rows were counted twice";

    ResultSnapshot counted;
    const std::vector<TFoundlinks> links = FilledLinks(tally, &counted);

    std::vector<TFoundlinks> storedLinks;
    ResultSnapshot stored;
    ASSERT_TRUE(QueryFoundLinks(run.store, &storedLinks, &error)) << error.toStdString();
    EXPECT_EQ(Lines(links), Lines(storedLinks));
    const QStringList tags = {"H1", "H2", "H3", "H4"};
    for (int level = 1; level <= 4; ++level) {
        GroupedList list;
        ASSERT_TRUE(QueryHeadings(run.store, tags[level - 1], &list, &error));
        EXPECT_EQ(Lines(counted.headings(level)), Lines(list)) << "H" << level;
    }
    ASSERT_TRUE(QueryTitles(run.store, &stored.titles, &error));
    ASSERT_TRUE(QueryDescriptions(run.store, &stored.descriptions, &error));
    ASSERT_TRUE(QueryAnchors(run.store, &stored.anchors, &error));
    EXPECT_EQ(Lines(counted.titles), Lines(stored.titles));
    EXPECT_EQ(Lines(counted.descriptions), Lines(stored.descriptions));
    EXPECT_EQ(Lines(counted.anchors), Lines(stored.anchors));

    // The crawl stopped with pages still queued.
    EXPECT_TRUE(Lines(stored.titles).join(u'\n').contains(NotCheckedYetText()));
    EXPECT_GT(storedLinks.size(), 100u);
}

} // namespace

namespace
{

// Rows that no refresh takes are counted by the writer once many wait, so memory stays flat
// during a crawl without refreshes, and the lists still come out whole.
TEST(LiveTallyRows, ManyWaitingRowsAreCountedWhereTheyAreWritten)
{
    LiveTally live;
    const auto rows = qsizetype(WrittenRows::kFull) + 10;
    std::vector<WrittenRowBatch::Link> links;
    for (qsizetype i = 0; i < rows; ++i)
        links.push_back({QStringLiteral("http://s/%1").arg(i % 1000), QStringLiteral("Internal"),
                         QStringLiteral("a")});
    live.written->addLinks(std::move(links));
    EXPECT_TRUE(live.written->take().links.empty()); // counted already

    live.written->addLinks({{QStringLiteral("http://s/new"), QStringLiteral("Internal"), {}}});
    live.countWritten();
    ResultSnapshot lists;
    const std::vector<TFoundlinks> found = FilledLinks(live.tally, &lists);
    ASSERT_EQ(found.size(), 1001u);
    EXPECT_EQ(found.front().FCount, QString::number(rows / 1000 + 1)); // the first ten texts
    EXPECT_EQ(found.back().FPage, "http://s/new");
    ASSERT_EQ(lists.anchors.size(), 2u);
    EXPECT_EQ(lists.anchors.front().occurrence, QString::number(rows));
}

} // namespace

namespace
{

WrittenRowBatch LinkRows(int first, int last, const QString &anchor)
{
    WrittenRowBatch batch;
    for (int i = first; i < last; ++i)
        batch.links.push_back({QStringLiteral("http://s/%1").arg(i),
                               i % 2 ? QStringLiteral("External") : QStringLiteral("Internal"),
                               anchor});
    return batch;
}

// The lists a refresh hands out read the counters' texts: they must keep what they showed while
// the counters go on (new texts past a storage chunk, counts that change) and after the counters
// are gone, and the statuses of a link check belong to the list they were set on.
TEST(LiveTallyRows, HandedOutListsKeepTheirRows)
{
    auto tally = std::make_unique<ResultTally>();
    tally->apply(LinkRows(0, 3, QStringLiteral("a")));
    tally->apply(LinkRows(2, 3, QStringLiteral("b")));
    std::shared_ptr<const CountedRows> before;
    ResultSnapshot listsBefore;
    tally->fill(&before, &listsBefore);

    tally->apply(LinkRows(0, 40000, QStringLiteral("b")));
    tally->apply(LinkRows(39999, 40000, QStringLiteral("c")));
    std::shared_ptr<const CountedRows> after;
    ResultSnapshot listsAfter;
    tally->fill(&after, &listsAfter);
    tally.reset();

    FoundLinkList links;
    links.assign(before);
    EXPECT_EQ(Lines(links.snapshot()),
              QStringList(
                  {"http://s/2 Internal=2|", "http://s/1 External=1|", "http://s/0 Internal=1|"}));
    EXPECT_EQ(Lines(listsBefore.anchors), QStringList({"a=3", "b=1"}));

    links.setResponse(1, QStringLiteral("404"));
    EXPECT_EQ(links.at(1).FResponse, "404");
    EXPECT_EQ(links.at(0).FResponse, "");
    links.assign(after);
    ASSERT_EQ(links.size(), 40000);
    EXPECT_EQ(links.at(0).FPage, "http://s/2");
    EXPECT_EQ(links.at(0).FCount, "3");
    EXPECT_EQ(links.at(1).FPage, "http://s/39999");
    EXPECT_EQ(links.at(1).FType, "External");
    EXPECT_EQ(links.at(1).FResponse, "") << "a new list starts without statuses";
    EXPECT_EQ(links.at(39999).FPage, "http://s/10");
    EXPECT_EQ(links.at(39999).FType, "Internal");
    EXPECT_EQ(Lines(listsAfter.anchors), QStringList({"b=40001", "a=3", "c=1"}));
}

} // namespace
