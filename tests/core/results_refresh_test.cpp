/*
 * Tests the refresh that turns a crawl's store into the lists the views show: grouped titles,
 * descriptions, headings and anchors, the shared link list, the summary counts and the audit. A
 * fixture opens a fresh store for each test and writes PAGES, TAGS and LINKS rows straight through
 * SQL. For fetched and queued pages it also fills the page list, so RefreshResults reads both the
 * tables and these records. Other tests drop or replace tables to show that a failed query empties
 * only its own list and adds an error. They also check that during a crawl the whole-table reads
 * and the audit can wait, and that a session's adopted refresh keeps what a partial one left for
 * later.
 */
#include "qstring_printer.h"
#include "results/result_refresh.h"
#include "session/crawl_session.h"
#include "store/project_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

// Each grouped row becomes "caption=occurrence", so a whole list is checked in one expectation and
// a failure prints every row.
QStringList captions(const GroupedList &list)
{
    QStringList out;
    for (const GroupedEntry &row : list)
        out << row.caption + u'=' + row.occurrence;
    return out;
}

// gtest builds a new fixture for each test, so every test starts from an empty temporary
// directory, an empty store and empty records.
class RefreshTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QString error;
        // ASSERT in SetUp ends the test before its body when the store cannot open, and prints the
        // store's error text.
        ASSERT_TRUE(m_store.openForCrawl(DatabaseLocation::Memory, QString(),
                                         m_dir.filePath(QStringLiteral("work.db")), &error))
            << error.toStdString();
    }

    // Values bind to the statement's '?' marks in order; they default to none for statements such
    // as DROP TABLE. The ASSERT fails the test but returns only from this helper.
    void sql(const QString &statement, const QStringList &values = {})
    {
        QString error;
        ASSERT_TRUE(m_store.execute(statement, values, &error)) << error.toStdString();
    }

    // A fetched page: its PAGES row and its page-list entry.
    void page(const QString &url, const QString &title, const QString &description,
              const QString &h1, const QString &status = QStringLiteral("200"))
    {
        // WORDCOUNT 500, DEEP 1 and LOADTIME 0.1 are the same for every page. CONTENTHASH takes
        // the URL, so two pages share a hash only if they share a URL.
        sql(QStringLiteral("insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,DEEP,"
                           "CONTENTHASH,STATUSCODE,LOADTIME) values (?,?,?,?,?,?,?,?,?);"),
            {url, title, description, h1, QStringLiteral("500"), QStringLiteral("1"), url, status,
             QStringLiteral("0.1")});
        // The list entry repeats the row's status, time, words and depth. Its length comes from
        // UrlLengthNoScheme and its hash from ContentDigest of the same URL.
        TInternalUrl entry;
        entry.FPage = url;
        entry.FLength = QString::number(UrlLengthNoScheme(url));
        entry.FResponse = status;
        entry.FTime = QStringLiteral("0.1");
        entry.FWords = 500;
        entry.FDeep = 1;
        entry.FContentHash = ContentDigest(url);
        m_urls.append(entry);
    }

    void queued(const QString &url)
    {
        // Only URL and DEEP are written, so TITLE, DESCRIPTION and STATUSCODE stay NULL. The list
        // entry likewise has no response, time or word count.
        sql(QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);"), {url, "1"});
        TInternalUrl entry;
        entry.FPage = url;
        entry.FLength = QString::number(UrlLengthNoScheme(url));
        entry.FDeep = 1;
        m_urls.append(entry);
    }

    // Every link is stored as dofollow; the type is Internal unless a test passes another.
    void link(const QString &source, const QString &target, const QString &anchor,
              const QString &type = QStringLiteral("Internal"))
    {
        sql(QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);"),
            {source, target, QStringLiteral("dofollow"), type, anchor});
    }

    void tag(const QString &url, const QString &level, const QString &value)
    {
        sql(QStringLiteral("insert into TAGS (URL,TAG,VALUE) values (?,?,?);"),
            {url, level, value});
    }

    // Passes only the store and the three records, with none of the live-crawl arguments that
    // WholeTableReadsOfACrawlUnderWayWait uses.
    RefreshOutcome refresh() { return RefreshResults(m_store, {m_urls, m_links, m_categories}); }

    QTemporaryDir m_dir;
    ProjectStore m_store;
    InternalUrlList m_urls;
    FoundLinkList m_links;
    CategoryList m_categories;
};

// Adding a digit keeps each page's description distinct. The base text is long enough that the
// short description rule adds no audit line.
const QString goodDescription =
    QStringLiteral("A description long enough to pass the short description rule easily.");

} // namespace

TEST_F(RefreshTest, GroupedListsInCountOrderWithNotCheckedYetForNull)
{
    page("http://s/", "Home", goodDescription + "1", "Welcome");
    page("http://s/a", "Same", goodDescription + "2", "A");
    page("http://s/b", "Same", goodDescription + "3", "B");
    queued("http://s/c");
    queued("http://s/d");
    queued("http://s/e");
    tag("http://s/", "H1", "Welcome");
    tag("http://s/a", "H1", "A");
    tag("http://s/a", "H2", "Sub");
    tag("http://s/b", "H2", "Sub");
    tag("http://s/b", "H3", "Deep");
    link("", "http://s/", "");
    link("http://s/", "http://s/a", "About us");
    link("http://s/b", "http://s/a", "About us");
    link("http://s/a", "http://s/a", "about");
    link("http://s/", "http://x/", "Partner", "External");
    m_categories.add(QStringLiteral("blog"));

    const RefreshOutcome outcome = refresh();
    const ResultSnapshot &r = outcome.results;
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(u'\n').toStdString();

    EXPECT_TRUE(r.foundLinks.empty()); // the shared list holds them
    ASSERT_EQ(m_links.size(), 3);
    EXPECT_EQ(m_links.at(0).FPage, "http://s/a");
    EXPECT_EQ(m_links.at(0).FType, "Internal");
    EXPECT_EQ(m_links.at(0).FCount, "3");
    EXPECT_EQ(m_links.at(0).FResponse, "");
    // The three NULL titles of the queued pages form the biggest group, so "<Not Checked Yet>"
    // comes first, followed by "Same" and "Home" in count order.
    EXPECT_EQ(captions(r.titles), QStringList({"<Not Checked Yet>=3", "Same=2", "Home=1"}));
    EXPECT_EQ(captions(r.descriptions).first(), "<Not Checked Yet>=3");
    EXPECT_EQ(captions(r.anchors).first(), "About us=2");
    // "About us" twice, then the start link's empty anchor, "about" and "Partner" once each. Case
    // is kept, so "about" is its own group.
    EXPECT_EQ(r.anchors.size(), 4u);
    EXPECT_EQ(captions(r.h1Tags).size(), 2);
    EXPECT_EQ(captions(r.h2Tags), QStringList{"Sub=2"});
    EXPECT_EQ(captions(r.h3Tags), QStringList{"Deep=1"});
    EXPECT_TRUE(r.h4Tags.empty());
    EXPECT_EQ(r.categories, QStringList{"blog"});
    EXPECT_EQ(r.internalUrls.size(), 6u);

    const SummaryValues &s = r.summary;
    // Six pages, the three queued ones included.
    EXPECT_EQ(s.internalUrls, 6);
    EXPECT_EQ(s.links, 3);
    // Summary values count groups, not rows. There are three title groups, and four description
    // groups: the NULL group plus three distinct descriptions.
    EXPECT_EQ(s.titles, 3);
    EXPECT_EQ(s.descriptions, 4);
    EXPECT_EQ(s.h1Tags, 2);
    EXPECT_EQ(s.h2Tags, 1);
    EXPECT_EQ(s.h3Tags, 1);
    EXPECT_EQ(s.h4Tags, 0);

    // The audit runs last, on these lists and on the store: "Same" is not unique, while the
    // three queued pages share "<Not Checked Yet>" without a message.
    EXPECT_EQ(AuditLineTexts(outcome.audit), QStringList{"Title is not unique (Same)"});
}

TEST_F(RefreshTest, RebuildEmptiesEveryCheckedStatus)
{
    // A status is set on the one link, then a second refresh rebuilds the list. Both rows, the old
    // one included, come back with no status.
    link("http://s/", "http://s/a", "a");
    refresh();
    ASSERT_EQ(m_links.size(), 1);
    m_links.setResponse(0, QStringLiteral("404"));
    link("http://s/", "http://s/b", "b");
    refresh();
    ASSERT_EQ(m_links.size(), 2);
    EXPECT_EQ(m_links.at(0).FResponse, "");
    EXPECT_EQ(m_links.at(1).FResponse, "");
}

TEST_F(RefreshTest, FailedQueriesLeaveTheirListsEmptyAndTheRefreshGoesOn)
{
    page("http://s/", "", goodDescription, "", "200");
    link("http://s/", "http://s/a", "a");
    // TAGS is gone, so each query that reads it adds one error, while PAGES and LINKS stay
    // readable.
    sql(QStringLiteral("DROP TABLE TAGS;"));

    const RefreshOutcome outcome = refresh();
    const ResultSnapshot &r = outcome.results;
    // All four errors carry the same prefix and name the missing table. The titles, link list and
    // summary still fill from the other tables.
    ASSERT_EQ(r.errors.size(), 4);
    for (const QString &error : r.errors) {
        EXPECT_TRUE(error.startsWith("Exception raised with message: ")) << error.toStdString();
        EXPECT_TRUE(error.contains("TAGS")) << error.toStdString();
    }
    EXPECT_TRUE(r.h1Tags.empty());
    EXPECT_EQ(r.titles.size(), 1u);
    EXPECT_EQ(m_links.size(), 1);
    EXPECT_EQ(r.summary.links, 1);
    // The audit still flags the empty title and the empty H1TAG column it reads from PAGES, even
    // though the heading lists are empty.
    EXPECT_EQ(AuditLineTexts(outcome.audit),
              QStringList({"Title is empty (0 chars) URL: http://s/",
                           "H1 tag is empty (0 chars) URL: http://s/"}));
}

TEST_F(RefreshTest, AuditQueryFailureIsReportedAfterTheListSteps)
{
    // Without PAGES, both list queries on that table fail and the audit's own query fails after
    // them. The audit comes back empty and the refresh still returns an outcome.
    sql(QStringLiteral("DROP TABLE PAGES;"));
    const RefreshOutcome outcome = refresh();
    const QStringList &errors = outcome.results.errors;
    // Titles, Descriptions, then the audit's own query.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].contains("PAGES"));
    EXPECT_TRUE(errors[2].contains("PAGES"));
    EXPECT_TRUE(outcome.audit.empty());
}

TEST_F(RefreshTest, AuditReadsAProjectWithoutSomeColumns)
{
    // An older file: no WORDCOUNT, so no row counts as fetched and no store rule fires.
    sql(QStringLiteral("DROP TABLE PAGES;"));
    sql(QStringLiteral("CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT, TITLE TEXT);"));
    // The title is 70 characters long. Because the row has no word count, it is not taken as
    // fetched, so no rule sees it.
    sql(QStringLiteral("insert into PAGES (URL,TITLE) values (?,?);"),
        {"http://s/", QString(70, u'T')});
    const RefreshOutcome outcome = refresh();
    // Exactly one step fails on the reduced table; the failure message lists every error if the
    // count is different.
    EXPECT_TRUE(outcome.results.errors.size() == 1)
        << outcome.results.errors.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.audit.empty());
}

// During a crawl the audit and the reads of whole tables run again only once ten times their
// last time has passed; the grouped lists and counts do not wait. Once the crawl is over, every
// refresh reads everything.
TEST_F(RefreshTest, WholeTableReadsOfACrawlUnderWayWait)
{
    page("http://s/", "Same", "", "Welcome");
    LiveTally live;
    live.written->markIncomplete(); // the lists come from the tables here
    const ResultRecords records{m_urls, m_links, m_categories};

    // The last argument says a crawl is under way. On this first refresh both the audit and the
    // whole-table reads run.
    const RefreshOutcome first = RefreshResults(m_store, records, 1000, &live, true);
    EXPECT_TRUE(first.auditFresh);
    EXPECT_TRUE(first.tablesFresh);
    ASSERT_FALSE(first.audit.empty());

    page("http://s/a", "Same", "", "A"); // a duplicate title, and a page with no description
    // With the last cost set to an hour, ten times it cannot have passed, so the next refresh
    // during the crawl leaves those reads for later.
    live.wholeTablesCost = std::chrono::hours(1);
    const RefreshOutcome waited = RefreshResults(m_store, records, 1000, &live, true);
    EXPECT_FALSE(waited.auditFresh);
    EXPECT_FALSE(waited.tablesFresh);
    EXPECT_TRUE(waited.audit.empty());
    // Grouped counts do not wait: the second page already shows in the page count and in the
    // "Same" title group, which now counts 2.
    EXPECT_EQ(waited.results.summary.internalUrls, 2);
    EXPECT_EQ(waited.results.titles.size(), 1u);
    EXPECT_EQ(waited.results.titles.front().occurrence, "2");

    // With the crawl over, everything is read whatever the recorded cost.
    const RefreshOutcome done = RefreshResults(m_store, records, 1000, &live, false);
    EXPECT_TRUE(done.auditFresh);
    EXPECT_TRUE(done.tablesFresh);
    // A plain refresh serves as the reference. The final audit gains the second page's lines, such
    // as the duplicate title, and matches it.
    const RefreshOutcome whole = RefreshResults(m_store, records);
    EXPECT_GT(done.audit.size(), first.audit.size());
    EXPECT_EQ(AuditLineTexts(done.audit), AuditLineTexts(whole.audit));
}

// The session's last refresh keeps what a refresh during the crawl left for later, and takes
// the rest.
TEST(SessionRefresh, KeepsWhatARefreshLeftForLater)
{
    CrawlSession session;
    RefreshOutcome full;
    // A full outcome with one audit line, one not-crawled entry and one title.
    full.audit.push_back({{{QStringLiteral("http://s/ has no title")}}});
    full.results.notCrawled.push_back(
        {QStringLiteral("http://s/x"), QStringLiteral("r"), {}, {}, 1});
    full.results.titles.push_back({QStringLiteral("Old"), QStringLiteral("1")});
    session.adoptRefresh(std::move(full));

    RefreshOutcome partial;
    // Both flags false: this refresh read neither the audit nor the whole tables.
    partial.auditFresh = false;
    partial.tablesFresh = false;
    partial.results.titles.push_back({QStringLiteral("New"), QStringLiteral("2")});
    // adoptRefresh returns the outcome it replaces, so previous still holds the "Old" title.
    const RefreshOutcome previous = session.adoptRefresh(std::move(partial));

    const RefreshOutcome &last = session.lastRefresh();
    EXPECT_EQ(last.results.titles.front().caption, "New");
    ASSERT_EQ(last.audit.size(), 1u);
    EXPECT_EQ(last.audit.front().text(), "http://s/ has no title");
    ASSERT_EQ(last.results.notCrawled.size(), 1u);
    // The adopted outcome takes the audit and not-crawled list from the full refresh, so both
    // flags read true.
    EXPECT_TRUE(last.auditFresh && last.tablesFresh);
    EXPECT_EQ(previous.results.titles.front().caption, "Old");
}
