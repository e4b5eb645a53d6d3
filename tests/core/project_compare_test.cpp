// Comparing two projects: two crawls of a site that changed in between, projects built by hand
// for what a crawl of a local site cannot show, and files that are no projects.
#include "compare/attached_projects.h"
#include "compare/project_compare.h"
#include "crawl_run.h"
#include "local_http_server.h"
#include "store/schema.h"
#include "store/sqlite_connection.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// Builds a full page whose H1 repeats the title and whose description meta is the same long text
// on every page. Two crawls of the site can then differ only in titles, H1s, links, robots meta
// and body text.
std::string Page(const std::string &title, const std::string &head, const std::string &body)
{
    return "<html><head><title>" + title + "</title>" + head +
           "<meta name=\"description\" content=\"A page of the comparison site that says what "
           "it holds in more than fifty characters.\"></head><body><h1>" +
           title + "</h1>" + body + "</body></html>";
}

// A small site whose second version drops a page, renames a title, links a page that does not
// exist and marks a page noindex.
class ChangingSite
{
  public:
    ChangingSite()
    {
        // Before the change the fourth home link points at /gone.html, and afterwards at
        // /missing.html. The second crawl therefore no longer reaches /gone.html and finds a 404
        // page in its place, one link from home like the page it replaces.
        m_site.get("/", [this](const httplib::Request &, httplib::Response &res) {
            const std::string links =
                m_changed ? R"(<a href="/a.html">A</a><a href="/b.html">B</a>)"
                            R"(<a href="/noindex.html">N</a><a href="/missing.html">M</a>)"
                          : R"(<a href="/a.html">A</a><a href="/b.html">B</a>)"
                            R"(<a href="/noindex.html">N</a><a href="/gone.html">G</a>)";
            res.set_content(Page("Home", "", links), "text/html");
        });
        // The renamed title also renames the H1, since Page repeats the title there; the paragraph
        // text stays the same.
        m_site.get("/a.html", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(Page(m_changed ? "Page A renamed" : "Page A", "", "<p>Text A</p>"),
                            "text/html");
        });
        m_site.get("/b.html", Respond(200, Page("Page B", "", "<p>Text B</p>")));
        m_site.get("/gone.html", Respond(200, Page("Page G", "", "<p>Text G</p>")));
        // Only the changed site adds the robots noindex meta, and it goes in the head, so the
        // page's readable text is the same in both crawls.
        m_site.get("/noindex.html", [this](const httplib::Request &, httplib::Response &res) {
            const std::string robots =
                m_changed ? R"(<meta name="robots" content="noindex">)" : std::string();
            res.set_content(Page("Page N", robots, "<p>Text N</p>"), "text/html");
        });
        // Only the changed home page links here, so this page is what the second crawl reports as
        // both an added page and a new broken link.
        m_site.get("/missing.html", Respond(404, "not here"));
        m_site.start();
    }

    // Set between the two crawls. It is atomic because the request handlers read it while the test
    // thread writes it.
    void change() { m_changed = true; }
    QString url(const char *path) const { return m_site.url(QString::fromLatin1(path)); }

    // Crawls the site as it is now into a project file at path.
    void crawlInto(const QString &path)
    {
        // Each call crawls from the home page with a fresh CrawlRun, so the two projects share no
        // crawl state. A failed save stops only this helper, since an ASSERT in a void function
        // returns from that function; the test then goes on.
        CrawlRun run;
        run.crawl(run.options(url("/")));
        QString error;
        ASSERT_TRUE(run.store.saveProjectAs(path, &error)) << error.toStdString();
    }

  private:
    LocalHttpServer m_site;
    std::atomic<bool> m_changed{false};
};

// A project file made from the schema and the given statements.
void WriteProject(const QString &path, const QStringList &statements)
{
    // Writes the empty schema to path, reopens it as an existing file and runs each statement as a
    // script in order, so later statements may use tables that earlier ones created. A failing
    // statement is named in the message, and failures return from this helper only.
    QString error;
    ASSERT_TRUE(WriteTemplateDatabase(path, &error)) << error.toStdString();
    SqliteConnection db;
    ASSERT_TRUE(db.open(path, SqliteConnection::OpenMode::ExistingFile, &error));
    for (const QString &sql : statements)
        ASSERT_TRUE(db.executeScript(sql, &error))
            << sql.toStdString() << ": " << error.toStdString();
}

// Turns each row into "kind|url|old|new|detail", with empty fields left empty between the bars.
// For example, a page added with status 404 and no detail reads "page-added|<url>||404|".
QStringList Texts(const std::vector<CompareRow> &rows)
{
    QStringList out;
    for (const CompareRow &row : rows)
        out << QStringList{CompareKindName(row.kind), row.url, row.oldValue, row.newValue,
                           row.detail}
                   .join(u'|');
    return out;
}

// Keeps rows of the listed kinds in the order the result holds them, not in the order of the kinds
// list. An expectation must therefore list rows in the order CompareProjects produces them.
QStringList RowsOf(const CompareResult &result, std::initializer_list<CompareKind> kinds)
{
    std::vector<CompareRow> rows;
    for (const CompareRow &row : result.rows) {
        if (std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end())
            rows.push_back(row);
    }
    return Texts(rows);
}

bool Mentions(const QString &text, const QString &url)
{
    // A URL is followed by a blank or ends the message, so /a.html does not match /a.html5.
    return text.endsWith(url) || text.contains(url + u' ');
}

} // namespace

TEST(ProjectCompare, TwoCrawlsOfAChangedSiteReportEveryChangeAndNothingElse)
{
    QTemporaryDir dir;
    const QString before = dir.filePath("before.db");
    const QString after = dir.filePath("after.db");
    ChangingSite site;
    site.crawlInto(before);
    site.change();
    site.crawlInto(after);
    // Read after both crawls, so the check at the end sees only what comparing might do to the old
    // file.
    const QByteArray beforeBytes = FileBytes(before);

    CompareResult result;
    QString error;
    ASSERT_TRUE(CompareProjects(before, after, &result, &error)) << error.toStdString();

    const QString home = site.url("/"), a = site.url("/a.html"),
                  missing = site.url("/missing.html"), gone = site.url("/gone.html");
    // Reads the CONTENTHASH of url from each file and joins the two as "old|new", the two middle
    // fields of a content-hash-changed row. at(0) expects the page in both crawls.
    const auto hashes = [&](const QString &url) {
        const QString sql = "SELECT CONTENTHASH FROM PAGES WHERE URL = '" + url + "';";
        return QueryFileRows(before, sql).at(0).at(0) + "|" + QueryFileRows(after, sql).at(0).at(0);
    };
    // The page gone noindex keeps its readable text; the crawls' page signals say it is no
    // longer indexable.
    EXPECT_TRUE(result.indexabilityCompared);
    // Worked count for /a.html: before, the title "Page A", the H1 "Page A" and "Text A" give
    // 2+2+2 = 6 words. After, "Page A renamed" twice gives 3+3+2 = 8, hence the detail "+2". No
    // depth or description rows appear, because no page fetched in both crawls moved or changed
    // its description.
    EXPECT_EQ(RowsOf(result, {CompareKind::PageAdded, CompareKind::PageRemoved,
                              CompareKind::StatusChanged, CompareKind::TitleChanged,
                              CompareKind::DescriptionChanged, CompareKind::H1Changed,
                              CompareKind::WordCountChanged, CompareKind::ContentHashChanged,
                              CompareKind::IndexabilityChanged, CompareKind::DepthChanged,
                              CompareKind::BrokenLinkNew, CompareKind::BrokenLinkGone}),
              (QStringList{
                  "page-added|" + missing + "||404|",
                  "page-removed|" + gone + "|200||",
                  "title-changed|" + a + "|Page A|Page A renamed|",
                  // The H1 repeats the title; both are in the readable text, one word longer.
                  "h1-changed|" + a + "|Page A|Page A renamed|",
                  "word-count-changed|" + a + "|6|8|+2",
                  // The home page's anchor texts changed with its links.
                  "content-hash-changed|" + home + "|" + hashes(home) + "|",
                  "content-hash-changed|" + a + "|" + hashes(a) + "|",
                  "indexability-changed|" + site.url("/noindex.html") + "|Indexable|Non-indexable|",
                  "broken-link-new|" + home + "||404|" + missing,
              }));

    // Audit messages: those of the new 404 page are new, those of the dropped page gone; the
    // word count in the message of the renamed page changed, so that message is both. Every
    // other message of the first crawl is kept.
    const auto details = [&](CompareKind kind) {
        QStringList out;
        for (const CompareRow &row : result.rowsOf(kind))
            out << row.url + "|" + row.detail;
        return out;
    };
    // Exactly two new messages are expected, in this order: the renamed page's word-count message
    // with its new count, and the 404 message of the page the second crawl added.
    EXPECT_EQ(details(CompareKind::AuditNew),
              (QStringList{a + "|Very few words (8) URL: " + a,
                           missing + "|Bad status code (404) URL: " + missing}));
    // The renamed page's old word-count message must be among exactly two gone messages, and the
    // loop below allows only messages of /gone.html and /a.html.
    const QStringList goneMessages = details(CompareKind::AuditGone);
    EXPECT_TRUE(goneMessages.contains(a + "|Very few words (6) URL: " + a));
    EXPECT_EQ(goneMessages.size(), 2) << goneMessages.join('\n').toStdString();
    for (const QString &message : goneMessages) {
        EXPECT_TRUE(message.startsWith(gone + "|") || message.startsWith(a + "|"))
            << message.toStdString();
    }
    // No kept message may mention the dropped page or the added page. Such messages belong only to
    // the gone or new kinds.
    for (const CompareRow &row : result.rowsOf(CompareKind::AuditKept)) {
        EXPECT_FALSE(Mentions(row.detail, gone)) << row.detail.toStdString();
        EXPECT_FALSE(Mentions(row.detail, missing)) << row.detail.toStdString();
    }
    EXPECT_GT(result.counts[size_t(CompareKind::AuditKept)], 0);

    // Every row is counted once under its own kind, so the per-kind counts add up to the number of
    // rows.
    qsizetype total = 0;
    for (qsizetype count : result.counts)
        total += count;
    EXPECT_EQ(total, qsizetype(result.rows.size()));
    // Comparing must leave the old project byte for byte as it was.
    EXPECT_EQ(FileBytes(before), beforeBytes) << "the old project was changed";
}

TEST(ProjectCompare, AProjectComparedWithItselfHasOnlyKeptMessages)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("site.db");
    ChangingSite site;
    site.crawlInto(project);

    CompareResult result;
    QString error;
    ASSERT_TRUE(CompareProjects(project, project, &result, &error)) << error.toStdString();
    // Walks every kind by number from 0 to kCompareKindCount - 1. When both sides are the same
    // file, every count except AuditKept must be zero, while kept messages must still exist.
    for (int k = 0; k < kCompareKindCount; ++k) {
        if (CompareKind(k) != CompareKind::AuditKept) {
            EXPECT_EQ(result.counts[size_t(k)], 0) << CompareKindName(CompareKind(k)).toStdString();
        }
    }
    EXPECT_GT(result.counts[size_t(CompareKind::AuditKept)], 0);
}

// Projects written by hand: an indexability table beside PAGES (as crawls that record the
// verdict keep it), fields of pages not fetched in one crawl, links to a page that recovered.
TEST(ProjectCompare, IndexabilityWhereStoredAndFieldsOnlyWhereBothCrawlsFetched)
{
    QTemporaryDir dir;
    const QString before = dir.filePath("before.db");
    const QString after = dir.filePath("after.db");
    // Creates a PAGE_SIGNALS table in each file with just PAGE_ID and INDEXABILITY, holding a
    // verdict for the page with that id in PAGES.
    const QString signals = "CREATE TABLE PAGE_SIGNALS (PAGE_ID INTEGER, INDEXABILITY TEXT);";
    // Before: /q was only queued, with NULL title, word count and status, and /e answered 500.
    // Home links to /e twice and /n links to it once.
    WriteProject(before, {
                             signals,
                             "INSERT INTO PAGES (URL, TITLE, WORDCOUNT, DEEP, STATUSCODE) VALUES "
                             "('http://s/', 'Home', 10, 0, 200), ('http://s/n', 'N', 5, 1, 200),"
                             "('http://s/q', NULL, NULL, 1, NULL), ('http://s/e', '', 0, 1, 500);",
                             "INSERT INTO PAGE_SIGNALS VALUES (1, 'indexable'), (2, 'indexable');",
                             "INSERT INTO LINKS (URL, LINK) VALUES ('http://s/', 'http://s/e'), "
                             "('http://s/', 'http://s/e'), ('http://s/n', 'http://s/e');",
                         });
    // Ids differ from the first project's: verdicts are matched by URL, not by row.
    WriteProject(after, {
                            signals,
                            "INSERT INTO PAGES (URL, TITLE, WORDCOUNT, DEEP, STATUSCODE) VALUES "
                            "('http://s/n', 'N', 5, 2, 200), ('http://s/', 'Home', 10, 0, 200),"
                            "('http://s/q', 'Queued before', 3, 1, 200), "
                            "('http://s/e', '', 0, 1, 200);",
                            "INSERT INTO PAGE_SIGNALS VALUES (1, 'noindex'), (2, 'indexable');",
                            "INSERT INTO LINKS (URL, LINK) VALUES ('http://s/', 'http://s/e');",
                        });
    CompareResult result;
    QString error;
    ASSERT_TRUE(CompareProjects(before, after, &result, &error)) << error.toStdString();
    EXPECT_TRUE(result.indexabilityCompared);
    // Worked through: /e goes from 500 to 200, a status change. /q has no status before, so only
    // its status row appears; its title and word count, filled only after, are not compared. /n
    // moves from indexable to noindex because verdicts are matched by URL. Home's two links to /e
    // give one broken-link-gone row, and /n's link, absent after, is reported gone with the
    // target's old and new status.
    EXPECT_EQ(RowsOf(result, {CompareKind::StatusChanged, CompareKind::TitleChanged,
                              CompareKind::WordCountChanged, CompareKind::IndexabilityChanged,
                              CompareKind::DepthChanged, CompareKind::BrokenLinkNew,
                              CompareKind::BrokenLinkGone, CompareKind::PageAdded,
                              CompareKind::PageRemoved}),
              (QStringList{
                  "status-changed|http://s/e|500|200|",
                  "status-changed|http://s/q||200|",
                  "indexability-changed|http://s/n|indexable|noindex|",
                  "depth-changed|http://s/n|1|2|",
                  "broken-link-gone|http://s/|500|200|http://s/e",
                  "broken-link-gone|http://s/n|500|200|http://s/e",
              }));
}

TEST(ProjectCompare, OlderProjectsWithoutSomeColumnsStillCompare)
{
    QTemporaryDir dir;
    const QString before = dir.filePath("before.db");
    const QString after = dir.filePath("after.db");
    // Rebuilds the old file's PAGES in an older shape without WORDCOUNT and DEEP and gives it one
    // page. The new file keeps the full schema.
    WriteProject(before, {"DROP TABLE PAGES;",
                          "CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT, TITLE TEXT, "
                          "DESCRIPTION TEXT, H1TAG TEXT, CONTENTHASH TEXT, STATUSCODE INTEGER, "
                          "LOADTIME TEXT);",
                          "INSERT INTO PAGES (URL, TITLE, STATUSCODE) VALUES ('http://s/', 'Old', "
                          "200);"});
    WriteProject(after, {"INSERT INTO PAGES (URL, TITLE, WORDCOUNT, DEEP, STATUSCODE) VALUES "
                         "('http://s/', 'New', 10, 0, 200);"});
    CompareResult result;
    QString error;
    ASSERT_TRUE(CompareProjects(before, after, &result, &error)) << error.toStdString();
    // A column the old file lacks compares as unknown against the new value.
    EXPECT_EQ(RowsOf(result, {CompareKind::TitleChanged, CompareKind::WordCountChanged,
                              CompareKind::DepthChanged}),
              (QStringList{"title-changed|http://s/|Old|New|", "word-count-changed|http://s/||10|",
                           "depth-changed|http://s/||0|"}));
}

TEST(ProjectCompare, FilesThatAreNoProjectsAreRefusedByName)
{
    QTemporaryDir dir;
    // A quote in a path would end an SQL literal that pasted it.
    const QString project = dir.filePath("it's a project.db");
    WriteProject(project, {});
    const QString text = dir.filePath("notes.db");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, just some text that is long enough");
    }
    const QString viewProject = dir.filePath("view.db");
    WriteProject(viewProject, {"DROP TABLE LINKS;", "CREATE VIEW LINKS AS SELECT 1;"});

    CompareResult result;
    QString error;
    // A path holding a quote still opens as a project, so the refusals below come from the files'
    // contents, not from their names.
    EXPECT_TRUE(CompareProjects(project, project, &result, &error)) << error.toStdString();
    // named is the file each error must name. The bad file is a missing file, a plain text file,
    // or a project whose LINKS is a view rather than a table, and it may stand on either side of
    // the comparison.
    const struct {
        QString oldFile, newFile, named;
    } cases[] = {
        {dir.filePath("missing.db"), project, dir.filePath("missing.db")},
        {project, dir.filePath("missing.db"), dir.filePath("missing.db")},
        {text, project, text},
        {project, text, text},
        {viewProject, project, viewProject},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.oldFile.toStdString() + " -> " + c.newFile.toStdString());
        error.clear();
        // error is cleared before each case, so the check reads only this case's message, which
        // must start with the path of the bad file.
        EXPECT_FALSE(CompareProjects(c.oldFile, c.newFile, &result, &error));
        EXPECT_TRUE(error.startsWith("cannot open project " + c.named + ":"))
            << error.toStdString();
    }
    // Opening a missing path must not leave a file behind. This also keeps the second missing-file
    // case from finding a file made by the first.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.db"))) << "a missing file was created";
}

TEST(ProjectCompare, BothProjectsAreOpenedOnlyForReading)
{
    QTemporaryDir dir;
    const QString before = dir.filePath("before.db");
    const QString after = dir.filePath("after.db");
    WriteProject(before, {});
    WriteProject(after, {});
    AttachedProjects projects;
    QString error;
    // AttachedProjects holds one connection over both files, addressed below as the schemas old
    // and main. Every write to either schema must fail with an error that mentions readonly.
    ASSERT_TRUE(projects.open(before, after, &error)) << error.toStdString();
    for (const char *sql :
         {"CREATE TABLE old.X (A);", "CREATE TABLE main.X (A);",
          "INSERT INTO old.PAGES (URL) VALUES ('x');", "DELETE FROM main.LINKS;"}) {
        SCOPED_TRACE(sql);
        error.clear();
        EXPECT_FALSE(projects.db().executeScript(QString::fromLatin1(sql), &error));
        EXPECT_TRUE(error.contains("readonly")) << error.toStdString();
    }
    // Scratch tables go to the connection's own temporary database.
    EXPECT_TRUE(projects.db().executeScript("CREATE TEMP TABLE scratch (A);", &error))
        << error.toStdString();
}
