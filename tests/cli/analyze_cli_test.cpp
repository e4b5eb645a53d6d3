// pagewarden-cli analyze: the findings on stdout, the three files, exit statuses.
#include "cli_run.h"
#include "export/export_file.h"
#include "local_http_server.h"
#include "test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace
{

// The bytes of a named fixture file as a std::string, the form Respond takes for a body.
std::string ReadFixture(const char *name)
{
    return pw::test::FixtureBytes(name).toStdString();
}

// Each test gets its own local server, temporary folder and request counter.
class AnalyzeCliTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The four routes are: the analyzer page; a 404 with a body; an empty 200; and a
        // conversion service that only counts its hits.
        site.get("/page", Respond(200, ReadFixture("analyzer_page.html")))
            .get("/missing", Respond(404, "<title>Gone</title><h1>Not here</h1>"))
            .get("/empty", Respond(200, ""))
            .get("/services/html2txt", [this](const httplib::Request &, httplib::Response &res) {
                // The counter is atomic because the handler runs on the server's thread while the
                // test reads it.
                ++serviceRequests;
                res.set_content("text", "text/plain");
            });
        site.start();
    }

    // The settings of a fresh folder, with the conversion service pointed at the local server.
    CliResult analyze(const QString &url, const QStringList &more = {})
    {
        // The settings file sits in the fresh folder and may not exist yet; pointing
        // TextConversionHost at the server root lets any conversion request be counted, and extra
        // arguments are appended last.
        return RunCli(QStringList{"analyze", url, "--settings", dir.filePath("settings.ini"),
                                  "--set", "TextConversionHost=" + site.url(QString())} +
                      more);
    }

    LocalHttpServer site;
    QTemporaryDir dir;
    std::atomic<int> serviceRequests{0};
};

TEST_F(AnalyzeCliTest, PrintsTheFindingsAndWritesTheThreeFiles)
{
    const QString words = dir.filePath("words.txt");
    const QString images = dir.filePath("images.csv");
    const QString meta = dir.filePath("meta.csv");
    const CliResult r = analyze(site.url("/page"), {"--export-words", words, "--export-images",
                                                    images, "--export-meta", meta});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    // Only the first two word lines are fixed: the word counted twice, then the first word counted
    // once; the H2 block shows the second heading as an empty line.
    const QString expectedStart = "URL: " + site.url("/page") +
                                  "\n"
                                  "Status: 200\n"
                                  "Title (10): Caf\u00e9 & Bar\n"
                                  "Description (24): Fresh coffee and cake\n"
                                  "H1 (9, 1 heading):\n  Welcome\n"
                                  "H2 (8, 2 headings):\n  Menu\n  \n"
                                  "H3 (7, 1 heading):\n  Hours\n"
                                  "Images (3):\n"
                                  "  logo.png\tLogo\tOur &quot;logo&quot;\n"
                                  "  cake.png\tCake\t\n"
                                  "  cup.png\t\t\n"
                                  "META tags (3):\n"
                                  "  description\tFresh coffee and cake\n"
                                  "  og:title\tOpen Graph title\n"
                                  "  robots\t\n"
                                  "Words (11 distinct):\n"
                                  "  2\tdon't\n"
                                  "  1\t3\n";
    EXPECT_TRUE(r.out.startsWith(expectedStart)) << r.out.toStdString();
    // The expected start has two of the 11 distinct words, so the full output has nine more lines.
    EXPECT_EQ(r.out.count('\n'), expectedStart.count('\n') + 9); // the other nine words

    // The CSV separator follows the current locale's list separator, so the expected bytes are
    // built with the same function.
    const QString sep = ListSeparatorFor(QLocale());
    EXPECT_EQ(pw::test::FileBytes(images),
              ("logo.png" + sep + "Logo" + sep + "Our &quot;logo&quot;\r\n" + "cake.png" + sep +
               "Cake" + sep + "\r\n" + "cup.png" + sep + sep + "\r\n")
                  .toUtf8());
    // A value containing a line break is quoted whole, and every record ends with CRLF.
    EXPECT_EQ(pw::test::FileBytes(meta),
              ("description" + sep + "\"Fresh coffee\r\nand cake\"\r\n" + "og:title" + sep +
               "Open Graph title\r\n" + "robots" + sep + "\r\n")
                  .toUtf8());
    const QByteArray wordFile = pw::test::FileBytes(words);
    // The word file lists each distinct word once in an order unlike stdout: "3", "bar", "caf" and
    // "coffee" come first, and 11 CRLF endings mean one line per word.
    EXPECT_TRUE(wordFile.startsWith("3\r\nbar\r\ncaf\r\ncoffee\r\n")) << wordFile.toStdString();
    EXPECT_EQ(wordFile.count("\r\n"), 11);
    // The Contents text is the window's: a script's run never reaches the conversion service.
    EXPECT_EQ(serviceRequests.load(), 0);
}

TEST_F(AnalyzeCliTest, AnEmptyPageGivesEmptyFindings)
{
    // An empty body still prints every section header, with zero counts and no item lines.
    const CliResult r = analyze(site.url("/empty"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "URL: " + site.url("/empty") +
                         "\nStatus: 200\nTitle (0): \nDescription (0): \n"
                         "H1 (0, 0 headings):\nH2 (0, 0 headings):\nH3 (0, 0 headings):\n"
                         "Images (0):\nMETA tags (0):\nWords (0 distinct):\n");
}

TEST_F(AnalyzeCliTest, FailuresExitWith1)
{
    const QString words = dir.filePath("words.txt");
    // Nothing listens on UnusedLocalPort, so the fetch fails; the export file must not be created,
    // and stdout stays empty.
    const CliResult unreachable = analyze(
        QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLocalPort()), {"--export-words", words});
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.out, "");
    EXPECT_TRUE(unreachable.err.startsWith("pagewarden-cli analyze: cannot fetch "))
        << unreachable.err.toStdString();
    EXPECT_FALSE(QFile::exists(words));

    // Both stacks report an error answer as a failure and keep no body to analyse.
    for (const char *stack : {"OpenSSL=1", "OpenSSL=3"}) {
        // Each stack must exit with 1, print nothing, and name the 404 status on stderr.
        const CliResult missing = analyze(site.url("/missing"), {"--set", stack});
        EXPECT_EQ(missing.status, 1) << stack;
        EXPECT_EQ(missing.out, "") << stack;
        EXPECT_TRUE(missing.err.contains("404")) << missing.err.toStdString();
    }

    // The parent folder does not exist, so writing the file fails after the findings are printed,
    // and the run still exits with 1.
    const QString blocked = dir.filePath("no-such-folder/images.csv");
    const CliResult unwritable = analyze(site.url("/page"), {"--export-images", blocked});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.out.startsWith("URL: ")); // the findings are printed all the same
    EXPECT_TRUE(unwritable.err.contains("cannot write " + blocked)) << unwritable.err.toStdString();
}

} // namespace
