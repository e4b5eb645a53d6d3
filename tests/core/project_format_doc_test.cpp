// docs/PROJECT-FORMAT.md: every example query of the document runs against a crawl of the small
// shop site it describes and returns the rows the document shows. The queries and their results
// are read from the document itself, so the two cannot drift apart.
#include "crawl_run.h"
#include "local_http_server.h"
#include "lookup/detail_lookup.h"
#include "store/schema.h"
#include "test_files.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// The origin the document writes for the site's own.
const QString kDocumentOrigin = QStringLiteral("https://www.example.com");

// Wraps head and body markup into a bare page; each shop page sets its own title, headings and
// description through it.
std::string Page(const std::string &head, const std::string &body)
{
    return "<html><head>" + head + "</head><body>" + body + "</body></html>";
}

// The text is pasted into the attribute without escaping, so it must hold no double quote.
std::string Description(const std::string &text)
{
    return "<meta name=\"description\" content=\"" + text + "\">";
}

// The shop site of the document, served from 127.0.0.1.
void ServeShop(LocalHttpServer &site)
{
    // The pages give the crawl one of each case the examples query. /shoes/red.html has no
    // description, /shoes/blue.html has two H1s and /about.html shares the home page's title.
    // /old-offer.html answers 404 and is linked from home and from the blue shoe page, and home
    // links out to a nofollow partner site.
    site.get("/", Respond(200, Page("<title>Example Shop</title>" +
                                        Description("Shoes and boots from Example Shop, "
                                                    "delivered to your door within two days."),
                                    "<h1>Example Shop</h1><h2>Our range</h2>"
                                    "<a href=\"/shoes/\">Shoes</a> "
                                    "<a href=\"/shoes/red.html\">Red shoe</a> "
                                    "<a href=\"/about.html\">About us</a> "
                                    "<a href=\"/old-offer.html\">Old offer</a> "
                                    "<a href=\"https://partner.example.org/\" "
                                    "rel=\"nofollow\">Partner</a>")));
    site.get("/shoes/", Respond(200, Page("<title>Shoes | Example Shop</title>" +
                                              Description("Every shoe of Example Shop in one "
                                                          "place, sorted by colour and size."),
                                          "<h1>Shoes</h1><h2>Red</h2><h2>Blue</h2>"
                                          "<a href=\"/shoes/red.html\">Red shoe</a> "
                                          "<a href=\"/shoes/blue.html\">Blue shoe</a> "
                                          "<a href=\"/\">Home</a>")));
    site.get("/shoes/red.html",
             Respond(200, Page("<title>Red shoe | Example Shop</title>",
                               "<h1>Red shoe</h1><p>A red shoe for every day.</p>"
                               "<a href=\"/shoes/\">Shoes</a>")));
    site.get("/shoes/blue.html",
             Respond(200, Page("<title>Blue shoe | Example Shop</title>" +
                                   Description("The blue shoe of Example Shop, light and "
                                               "strong, for long walks."),
                               "<h1>Blue shoe</h1><h1>Now in blue</h1>"
                               "<p>A blue shoe for long walks.</p>"
                               "<a href=\"/shoes/\">Shoes</a> "
                               "<a href=\"/old-offer.html\">Offer</a>")));
    site.get("/about.html",
             Respond(200, Page("<title>Example Shop</title>" +
                                   Description("Who runs Example Shop, where it is, and how "
                                               "to reach the people behind it."),
                               "<h1>About us</h1><p>We sell shoes.</p><a href=\"/\">Home</a>")));
    site.get("/old-offer.html", Respond(404, "gone"));
    site.start();
}

// One example from the document: its query, trimmed, and the rows its text block shows.
struct Example {
    QString sql;
    QStringList rows; // columns joined by "|", NULL as NULL; "(no rows)" for none
};

// Every ```sql block followed by a ```text block.
std::vector<Example> ExamplesOf(const QString &document)
{
    // Non-greedy captures with DotMatchesEverything let each block span lines and stop at its
    // first closing fence. Only whitespace may stand between the sql block's closing fence and the
    // text block.
    static const QRegularExpression pair(
        QStringLiteral("```sql\\n(.*?)```\\s*\\n```text\\n(.*?)```"),
        QRegularExpression::DotMatchesEverythingOption);
    std::vector<Example> out;
    for (auto it = pair.globalMatch(document); it.hasNext();) {
        const auto match = it.next();
        // Rows are the text block's non-empty lines, so blank lines add nothing. A block holding
        // only "(no rows)" becomes an empty list, which an empty query result equals.
        QStringList rows = match.captured(2).split(u'\n', Qt::SkipEmptyParts);
        if (rows == QStringList{"(no rows)"})
            rows.clear();
        out.push_back({match.captured(1).trimmed(), rows});
    }
    return out;
}

QStringList QueryTexts(ProjectStore &store, const QString &sql, const QString &origin,
                       QString *error)
{
    QStringList rows;
    store.forEachRow(
        QString(sql).replace(kDocumentOrigin, origin), {},
        [&](const StoreCursor &row) {
            QStringList values;
            for (int c = 0; c < row.columnCount(); ++c)
                values << (row.isNull(c) ? QStringLiteral("NULL") : row.text(c));
            rows << values.join(u'|').replace(origin, kDocumentOrigin);
            return true;
        },
        error);
    return rows;
}

} // namespace

TEST(ProjectFormatDocument, EveryExampleQueryReturnsWhatTheDocumentSays)
{
    const QString document =
        QString::fromUtf8(FileBytes(QStringLiteral(PW_SOURCE_DIR "/docs/PROJECT-FORMAT.md")));
    const std::vector<Example> examples = ExamplesOf(document);
    // A floor of twelve examples keeps the test from passing with none found, for instance when
    // the block pattern stops matching the document.
    ASSERT_GE(examples.size(), 12u) << "the document's examples were not found";

    LocalHttpServer site;
    ServeShop(site);
    CrawlRun run;
    run.crawl(run.options(site.url("/")));
    // The look-up indexes that a finished crawl adds are part of the format too.
    QString error;
    ASSERT_TRUE(CreateLookupIndexes(run.store, &error)) << error.toStdString();
    // The site's own origin, put in place of kDocumentOrigin in the queries and swapped back out
    // of their results.
    const QString origin = site.url("");

    for (const Example &example : examples) {
        SCOPED_TRACE(example.sql.toStdString());
        // Cleared for each example, so an error from one query is not blamed on the next.
        error.clear();
        const QStringList rows = QueryTexts(run.store, example.sql, origin, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(rows, example.rows);
    }
}

// Each table, column and index of a project is named in the document: a table added to the
// schema without a word there fails here.
TEST(ProjectFormatDocument, NamesEveryTableColumnAndIndex)
{
    const QString document =
        QString::fromUtf8(FileBytes(QStringLiteral(PW_SOURCE_DIR "/docs/PROJECT-FORMAT.md")));
    ProjectStore store;
    QString error;
    // An empty in-memory store opened for a crawl carries the full schema. The look-up indexes are
    // then added as a finished crawl would add them.
    ASSERT_TRUE(store.openForCrawl(DatabaseLocation::Memory, {}, {}, &error));
    ASSERT_TRUE(CreateLookupIndexes(store, &error)) << error.toStdString();
    // Indexes that SQLite makes on its own, named sqlite_autoindex, are left out, so only indexes
    // the schema declares are checked.
    const QStringList indexes =
        QueryTexts(store,
                   "SELECT name FROM sqlite_schema WHERE type = 'index' AND name "
                   "NOT LIKE 'sqlite_autoindex%' ORDER BY name;",
                   "-", &error);
    // Exactly nine indexes are expected, and each must appear in the document in backticks.
    EXPECT_EQ(indexes.size(), 9);
    for (const QString &index : indexes)
        EXPECT_TRUE(document.contains("`" + index + "`")) << index.toStdString();
    const QStringList tables =
        QueryTexts(store,
                   "SELECT name FROM sqlite_schema WHERE type = 'table' AND name "
                   "NOT LIKE 'sqlite%' ORDER BY name;",
                   "-", &error);
    EXPECT_EQ(tables, (QStringList{"LINKS", "NOT_CRAWLED", "PAGES", "PAGE_SIGNALS",
                                   "REDIRECT_CHAINS", "TAGS"}));
    for (const QString &table : tables) {
        // Each column must appear as the first two cells of a markdown table row naming its table,
        // for example "| `PAGES` | `URL` |".
        for (const QString &column :
             QueryTexts(store, "SELECT name FROM pragma_table_info('" + table + "');", "-", &error))
            EXPECT_TRUE(document.contains("| `" + table + "` | `" + column + "` |"))
                << table.toStdString() << "." << column.toStdString();
    }
    // error is checked once, after all the queries have run.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}
