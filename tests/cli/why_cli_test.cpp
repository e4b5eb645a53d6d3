// pagewarden-cli why: the reasons a saved crawl left a URL out, and the pages that link there.
#include "cli_run.h"
#include "local_http_server.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw::test;

// The root and /a both link to the same external URL, and /a also links to a PDF that the crawl
// skips through --set IgnoreExtensions=pdf.
TEST(WhyCommand, SaysWhyAUrlWasLeftOutAndWhoLinksThere)
{
    LocalHttpServer site;
    site.get("/", Respond(200, "<a href=\"/a\">a</a> <a href=\"http://other.invalid/x\">x</a>"));
    site.get("/a", Respond(200, "<a href=\"http://other.invalid/x\">x</a> "
                                "<a href=\"/file.pdf\">pdf</a>"));
    site.start();
    QTemporaryDir dir;
    const QString project = QDir(dir.path()).filePath("site.db");
    const CliResult crawl = RunCli(
        {"crawl", site.url("/"), "--db", project, "--quiet", "--set", "IgnoreExtensions=pdf"});
    ASSERT_EQ(crawl.status, 0) << crawl.err.toStdString();

    const CliResult external = RunCli({"why", project, "http://other.invalid/x"});
    EXPECT_EQ(external.status, 0) << external.err.toStdString();
    EXPECT_TRUE(external.out.contains("not crawled: external (host other.invalid is outside "
                                      "127.0.0.1), 2 links, first on " +
                                      site.url("/")))
        << external.out.toStdString();
    // Linking pages are listed one per line, each indented by two spaces.
    EXPECT_TRUE(external.out.contains("linked from 2 pages:\n  " + site.url("/") + "\n  " +
                                      site.url("/a") + "\n"))
        << external.out.toStdString();

    const CliResult pdf = RunCli({"why", project, site.url("/file.pdf")});
    EXPECT_TRUE(pdf.out.contains("not crawled: ignored-extension (pdf), 1 link"))
        << pdf.out.toStdString();

    const CliResult crawled = RunCli({"why", project, site.url("/a")});
    EXPECT_TRUE(crawled.out.contains("crawled, status 200")) << crawled.out.toStdString();

    const CliResult unknown = RunCli({"why", project, "http://nowhere.invalid/"});
    // A URL the crawl never saw exits with 1 and writes its message to standard error, while
    // leaving out the URL argument exits with 2.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains("was not found by this crawl"));

    EXPECT_EQ(RunCli({"why", project}).status, 2);
}
