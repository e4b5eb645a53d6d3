// The outputs of "pagewarden-cli crawl": the status check, the audit, the issues and the exports
// written after a crawl of a local site.
#include "../core/qstring_printer.h"
#include "cli.h"
#include "export/export_file.h"
#include "local_http_server.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace
{

// Status and the text of both streams from one in-process cli::run.
struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page whose title element and h1 both carry the given title, with a fixed description; body
// supplies the links or the text.
std::string page(const std::string &title, const std::string &body)
{
    return "<html><head><title>" + title +
           "</title><meta name=\"description\" content=\"A description of this page that is "
           "long enough for the audit.\"></head><body><h1>" +
           title + "</h1>" + body + "</body></html>";
}

class CrawlOutputsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Written before each crawl: connection and response timeouts of 3000, in the CR LF INI
        // form the program reads.
        QFile settings(path("settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\r\nConnectionTimeout=3000\r\nResponseTimeout=3000\r\n");
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Runs "crawl START --quiet" with the test's settings file and site.db, followed by more.
    CliResult crawl(const QString &start, const QStringList &more)
    {
        CliResult result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.status = cli::run(QStringList{"crawl", start, "--quiet", "--settings",
                                             path("settings.ini"), "--db", path("site.db")} +
                                     more,
                                 out, err);
        return result;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CrawlOutputsTest, StatusCheckFillsTheLinksExportAndTheAuditFollows)
{
    test::LocalHttpServer site;
    site.get("/", test::Respond(200, page("Home", "<a href=\"/gone\">Gone</a>"
                                                  "<a href=\"/moved\">Moved</a>")));
    site.get("/gone", test::Respond(404, "missing"));
    site.get("/moved", test::Redirect(301, "/gone"));
    site.start();

    // PageLimit=1 fetches only the start page. --check-status then requests the three link targets
    // itself, as the [3/3] progress shows, and FollowRedirects=OFF keeps the 301 of /moved.
    const CliResult result = crawl(
        site.url("/"), {"--set", "FollowRedirects=OFF", "--set", "PageLimit=1", "--check-status",
                        "--export", "links=" + path("links.csv"), "--audit", path("audit.txt")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();

    // The first HTTP stack keeps a redirect's own code.
    const QString sep = ListSeparatorFor(QLocale());
    const QString csv = QString::fromUtf8(readFile(path("links.csv")));
    // Each row ends in the status found by the check; the Count of 1 is the single link to each
    // URL.
    EXPECT_TRUE(csv.contains(site.url("/gone") + sep + "Internal" + sep + "1" + sep + "404\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains(site.url("/moved") + sep + "Internal" + sep + "1" + sep + "301\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains(site.url("/") + sep + "Internal" + sep + "1" + sep + "200\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(result.err.contains("Checking Status Codes...")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("[3/3] ")) << result.err.toStdString();

    // One page was fetched, with a handful of words: the only finding.
    const QString audit = QString::fromUtf8(readFile(path("audit.txt")));
    EXPECT_TRUE(audit.startsWith("Very few words (")) << audit.toStdString();
    EXPECT_TRUE(audit.endsWith(") URL: " + site.url("/") + "\r\n")) << audit.toStdString();
    // A single CR LF shows that the audit holds one line.
    EXPECT_EQ(audit.count("\r\n"), 1) << audit.toStdString();
}

TEST_F(CrawlOutputsTest, ACrawlWithoutFindingsSaysSoAndTheAuditCanGoToStdout)
{
    std::string words;
    // With 320 words the page must draw no finding, so the audit has nothing to list.
    for (int i = 0; i < 320; ++i)
        words += "word ";
    test::LocalHttpServer site;
    site.get("/", test::Respond(200, page("Home", "<p>" + words + "</p>")));
    site.start();

    const CliResult result = crawl(site.url("/"), {"--audit", "-"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // Unlike an opened project, a finished crawl writes this line when nothing is found.
    EXPECT_EQ(result.out, "No issues have been found.\r\n");
    // The summary line moves to stderr, so stdout holds the audit alone.
    EXPECT_TRUE(result.err.contains("pages: 1 of 1 admitted")) << result.err.toStdString();
}

TEST_F(CrawlOutputsTest, IssuesFollowTheSummaryLineErrorsFirstThenTheMostFrequent)
{
    test::LocalHttpServer site;
    site.get("/", test::Respond(200, page("Home", "<a href=\"/gone\">Gone</a>"
                                                  "<a href=\"/bare\">Bare</a>")));
    site.get("/gone", test::Respond(404, "missing"));
    site.get("/bare", test::Respond(200, "<html><body><p>Nothing to see</p></body></html>"));
    site.start();

    // Without --audit the summary line goes to stdout, with the issue table after it.
    const CliResult result = crawl(site.url("/"), {"--issues"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("pages: 3 of 3 admitted")) << result.out.toStdString();
    // /bare lacks a title, a description and an h1, and /gone answers 404. Errors come before
    // warnings, which come before the notice, counted twice for the home page and /bare.
    EXPECT_TRUE(result.out.endsWith(" s, completed\n"
                                    "severity  count  issue\n"
                                    "error         1  Bad status code\n"
                                    "error         1  Title is empty\n"
                                    "warning       1  Description is empty\n"
                                    "warning       1  H1 tag is empty\n"
                                    "warning       1  Non-indexable page is linked internally\n"
                                    "notice        2  Very few words\n"))
        << result.out.toStdString();
}

TEST_F(CrawlOutputsTest, OutputOptionsAreCheckedBeforeTheCrawl)
{
    // The export option without =FILE is rejected with status 2, and no database file exists
    // afterwards, so the crawl never began.
    const CliResult result = crawl(QStringLiteral("http://127.0.0.1:1/"), {"--export", "sitemap"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("KIND=FILE")) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("site.db")));
}
