// A crawl of a small copy of a documentation site shaped like the ones Sphinx writes (same-page
// "#" links, "&#64;" in a query, fragments with dots, a script that builds a link, an unclosed
// a element, a relative base): every stored URL must be the one a browser resolves.
#include "crawl_run.h"
#include "local_http_server.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <set>

using namespace pw;
using namespace pw::test;

namespace
{

const QString kSite = QStringLiteral(PW_TEST_DATA_DIR "/sphinx_like");

// Serves every file of the fixture folder at its relative path; anything else is a 404.
void ServeFolder(LocalHttpServer &server)
{
    QDirIterator files(kSite, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const std::string route = "/" + QDir(kSite).relativeFilePath(path).toStdString();
        server.get(route, Respond(200, file.readAll().toStdString()));
    }
}

std::set<QString> Column(const Rows &rows, size_t column = 0)
{
    std::set<QString> values;
    for (const QStringList &row : rows)
        values.insert(row.value(qsizetype(column)));
    return values;
}

} // namespace

TEST(BrowserLinks, DocumentationSiteIsCrawledAsABrowserResolvesIt)
{
    LocalHttpServer site;
    ServeFolder(site);
    site.start();

    CrawlRun run;
    run.crawl(run.options(site.url("/index.html")));
    ProjectStore &store = run.store;

    const QString o = site.url("");
    // Resolved by hand as a browser does (base, then the href against it, fragment dropped).
    EXPECT_EQ(QueryRows(store, "SELECT URL, DEEP, STATUSCODE FROM PAGES ORDER BY ID;"),
              (Rows{
                  {o + "/index.html", "0", "200"},
                  {o + "/library/index.html", "1", "200"},
                  {o + "/tutorial/index.html", "1", "200"},
                  {o + "/library/sys.html", "2", "200"},
                  {o + "/library/zipfile.html", "2", "200"},
                  {o + "/library/statistics.html", "2", "200"},
                  // "#" under the tutorial's base "../library/" is that folder.
                  {o + "/library/", "2", "404"},
              }));
    EXPECT_EQ(Column(QueryRows(store, "SELECT LINK FROM LINKS;")),
              (std::set<QString>{
                  o + "/index.html",
                  o + "/library/index.html",
                  o + "/tutorial/index.html",
                  o + "/library/sys.html",
                  o + "/library/zipfile.html",
                  o + "/library/statistics.html",
                  o + "/library/",
                  "https://bugs.invalid/issue?@action=redirect&bpo=34762",
                  "mailto:docs%40example.org",
              }));
    EXPECT_EQ(QueryRows(store, "SELECT LINK, ANCHOR FROM LINKS WHERE URL='" + o +
                                   "/index.html' ORDER BY ID;"),
              (Rows{
                  {o + "/index.html", "Index"},
                  {o + "/index.html", "this page"},
                  {o + "/index.html", QStringLiteral("¶")},
                  {o + "/library/index.html", "Library"},
                  {o + "/tutorial/index.html", "Tutorial"},
                  {"https://bugs.invalid/issue?@action=redirect&bpo=34762", "bpo-34762"},
                  {"mailto:docs%40example.org", "docs@example.org"},
              }));
    // An unclosed a element's text stops at the next one.
    EXPECT_EQ(QueryRows(store, "SELECT ANCHOR FROM LINKS WHERE LINK='" + o +
                                   "/index.html' AND URL='" + o + "/library/index.html';"),
              (Rows{{"Up"}}));
    // "&#151;" is the em dash a browser shows; headings in comments are none.
    EXPECT_EQ(QueryRows(store, "SELECT TITLE FROM PAGES WHERE DEEP=0;"),
              (Rows{{QStringLiteral("Docs \u2014 Index")}}));
    EXPECT_EQ(QueryRows(store, "SELECT TAG, VALUE FROM TAGS WHERE URL='" + o + "/index.html';"),
              (Rows{{"H1", QStringLiteral("Index¶")}}));
    EXPECT_EQ(run.observer.calls(),
              (QStringList{"RunClockStart", "CrawlCompleted(1)", "RunClockStop"}));
}
