// pagewarden-cli open: loading a saved project without crawling, and the audit, exports and
// report it writes.
#include "../core/qstring_printer.h"
#include "cli.h"
#include "export/export_file.h"
#include "store/project_store.h"
#include "store/schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace pw;

namespace
{

// Outcome of one in-process cli::run: the returned status and everything written to the two
// streams.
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

// Builds the expected bytes of a written file: each line ends in CR LF, and bom puts the UTF-8
// byte order mark first. For {"a","b"} with bom the result is EF BB BF, a, CR, LF, b, CR, LF. The
// exports below are compared with the mark, the audit without it.
QByteArray crlfFile(const QStringList &lines, bool bom)
{
    QByteArray bytes = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Each test gets a fresh temporary folder holding site.db, the project that open() loads; tests
// that need other data overwrite it through writeProject.
class OpenCommandTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A failed ASSERT inside SetUp stops the test before its body runs.
        writeProject([this](ProjectStore &store) { fillSmallSite(store); });
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString project() const { return path(QStringLiteral("site.db")); }

    // A project file as the desktop program saves one.
    void writeProject(const std::function<void(ProjectStore &)> &fill)
    {
        // Writes a template database, opens it for a crawl with work.db as the working copy, lets
        // fill insert rows, then saves the result as site.db. The ASSERTs here only leave this
        // helper, so a test whose project could not be written goes on and fails on its own
        // checks.
        QString error;
        const QString templ = path(QStringLiteral("template.db"));
        ASSERT_TRUE(WriteTemplateDatabase(templ, &error)) << error.toStdString();
        ProjectStore store;
        ASSERT_TRUE(store.openForCrawl(DatabaseLocation::File, templ, path("work.db"), &error))
            << error.toStdString();
        fill(store);
        // The project already written by SetUp is deleted first, so each save goes to a path with
        // no file at it.
        QFile::remove(project());
        ASSERT_TRUE(store.saveProjectAs(project(), &error)) << error.toStdString();
        store.close();
    }

    // Runs one statement with values bound to its ? marks in order; an empty list suits statements
    // without marks.
    static void sql(ProjectStore &store, const QString &statement, const QStringList &values)
    {
        QString error;
        ASSERT_TRUE(store.execute(statement, values, &error)) << error.toStdString();
    }

    // Three pages (one still queued), two with the same content, links with distinct counts.
    static void fillSmallSite(ProjectStore &store)
    {
        // Home and blog/a share CONTENTHASH "hash", which gives the duplicate content finding.
        // blog/a has 100 words, an empty description and an H1 field "A\r\nB" that counts as two
        // headings, so it draws the other three findings. The 60-character description of Home
        // draws none. The title of blog/a mixes a semicolon and quotes for the CSV export.
        const QString page = QStringLiteral(
            "insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,DEEP,CONTENTHASH,"
            "STATUSCODE,LOADTIME) values (?,?,?,?,?,?,?,?,?);");
        const QString description(60, u'd');
        sql(store, page,
            {"http://s/", "Home", description, "Welcome", "500", "0", "hash", "200", "0.3"});
        sql(store, page,
            {"http://s/blog/a", "Tom; \"Jerry\"", "", "A\r\nB", "100", "1", "hash", "200", "0.2"});
        // Only URL and DEEP are set, which leaves a queued page with no status code; the sitemap
        // must skip it.
        sql(store, QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);"),
            {"http://s/shop/x?y=1&z=2", "1"});
        const QString link =
            QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);");
        // Counted by target, blog/a appears three times, Home twice (once from the row with an
        // empty source) and x.org once; these fix the Count column of the links export. The
        // repeated blog link and the self link must both appear among the backlinks of blog/a.
        sql(store, link, {"", "http://s/", "", "Internal", ""});
        sql(store, link, {"http://s/blog/a", "http://s/", "dofollow", "Internal", "Home"});
        sql(store, link, {"http://s/", "http://s/blog/a", "dofollow", "Internal", "Blog"});
        sql(store, link, {"http://s/blog/a", "http://s/blog/a", "NOFOLLOW", "Internal", "Self"});
        sql(store, link, {"http://s/", "http://s/blog/a", "dofollow", "Internal", "Blog"});
        sql(store, link, {"http://s/", "http://x.org/", "dofollow", "External", "Partner"});
        // blog/a gets two H1 tag rows and Home one: three in all.
        const QString tag = QStringLiteral("insert into TAGS (URL,TAG,VALUE) values (?,?,?);");
        sql(store, tag, {"http://s/", "H1", "Welcome"});
        sql(store, tag, {"http://s/blog/a", "H1", "A"});
        sql(store, tag, {"http://s/blog/a", "H1", "B"});
    }

    // Runs "open site.db --settings settings.ini" followed by more through cli::run in this
    // process, with the streams writing into the result's strings. The settings file lies in the
    // temporary folder, so each test starts from its own.
    CliResult open(const QStringList &more)
    {
        CliResult result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        const QStringList args =
            QStringList{QStringLiteral("open"), project(), QStringLiteral("--settings"),
                        path(QStringLiteral("settings.ini"))} +
            more;
        result.status = cli::run(args, out, err);
        return result;
    }

    QTemporaryDir m_dir;
};

// The audit of fillSmallSite in its output order: the duplicate pair first, then the findings on
// blog/a.
const QStringList smallSiteAudit = {
    "Duplicate content URL: http://s/ URL: http://s/blog/a",
    "Very few words (100) URL: http://s/blog/a",
    "Description is empty (0 chars) URL: http://s/blog/a",
    "Multiple H1 tags exist (2) URL: http://s/blog/a",
};

} // namespace

TEST_F(OpenCommandTest, WritesTheAuditAndTheSummaryWithoutChangingTheProject)
{
    // The project's bytes before opening; the last check compares them, which shows that open
    // leaves the file as it was.
    const QByteArray before = readFile(project());
    const CliResult result = open({"--audit", path("audit.txt")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // The audit file is CR LF text without a byte order mark.
    EXPECT_EQ(readFile(path("audit.txt")), crlfFile(smallSiteAudit, false));
    // Internal URLs counts all three PAGES rows, the queued one included, and Links counts the
    // three distinct targets.
    EXPECT_EQ(result.out, "Internal URLs: 3\nLinks: 3\nTitles: 3\nDescriptions: 3\n"
                          "H1 Tags: 3\nH2 Tags: 0\nH3 Tags: 0\nH4 Tags: 0\n");
    EXPECT_EQ(readFile(project()), before);
}

TEST_F(OpenCommandTest, AuditToStdoutReplacesTheSummary)
{
    // The '=' form of the option with '-' as the file sends the audit to stdout, and the summary
    // is then not printed.
    const CliResult result = open({"--audit=-"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QString::fromUtf8(crlfFile(smallSiteAudit, false)));
}

TEST_F(OpenCommandTest, IssuesCountTheAuditByKindAfterIt)
{
    // Warnings keep the order in which the audit lists them, and the notice comes after them.
    const QString table = "severity  count  issue\n"
                          "warning       1  Duplicate content\n"
                          "warning       1  Description is empty\n"
                          "warning       1  Multiple H1 tags exist\n"
                          "notice        1  Very few words\n";
    // The table follows the audit on the same stream.
    const CliResult withAudit = open({"--audit=-", "--issues"});
    EXPECT_EQ(withAudit.status, 0) << withAudit.err.toStdString();
    EXPECT_EQ(withAudit.out, QString::fromUtf8(crlfFile(smallSiteAudit, false)) + table);

    // Alone it comes before the summary values, which stay as they were.
    const CliResult alone = open({"--issues"});
    EXPECT_EQ(alone.status, 0) << alone.err.toStdString();
    EXPECT_EQ(alone.out, table + "Internal URLs: 3\nLinks: 3\nTitles: 3\nDescriptions: 3\n"
                                 "H1 Tags: 3\nH2 Tags: 0\nH3 Tags: 0\nH4 Tags: 0\n");
}

TEST_F(OpenCommandTest, ALoadedProjectWithoutFindingsHasAnEmptyAudit)
{
    // A single page with a 60-character description, 500 words and one H1 gives the audit nothing
    // to report.
    writeProject([](ProjectStore &store) {
        sql(store,
            QStringLiteral("insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,DEEP,"
                           "CONTENTHASH,STATUSCODE,LOADTIME) values (?,?,?,?,?,?,?,?,?);"),
            {"http://s/", "Home", QString(60, u'd'), "Welcome", "500", "0", "h", "200", "0.1"});
    });
    const CliResult result = open({"--audit", path("audit.txt")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // Completion never ran, so the pane holds no "No issues have been found.".
    EXPECT_TRUE(QFile::exists(path("audit.txt")));
    // The file is created but holds no bytes at all, not even a line ending.
    EXPECT_EQ(readFile(path("audit.txt")), QByteArray());
}

TEST_F(OpenCommandTest, ExportsFollowTheFileNameAndRebuildTheCategories)
{
    // The CSV separator depends on the locale, so the expected lines are built with
    // ListSeparatorFor for the current one.
    const QString sep = ListSeparatorFor(QLocale());
    // The extension picks the format: links.csv gets a header and columns, links.txt only the
    // URLs. A kind written as "backlinks:URL" names the target whose sources are listed.
    const CliResult result = open(
        {"--export", "links=" + path("links.csv"), "--export", "links=" + path("links.txt"),
         "--export", "categories=" + path("cats.txt"), "--export",
         "backlinks:http://s/blog/a=" + path("back.csv"), "--export", "sitemap=" + path("map.xml"),
         "--export", "sitemap=" + path("map.htm"), "--export", "titles=" + path("titles.csv")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();

    // Rows run by count, 3, 2 and 1, as counted in fillSmallSite; Status_Code stays empty because
    // no status check ran.
    EXPECT_EQ(readFile(path("links.csv")),
              crlfFile({"Link" + sep + "Type" + sep + "Count" + sep + "Status_Code",
                        "http://s/blog/a" + sep + "Internal" + sep + "3" + sep,
                        "http://s/" + sep + "Internal" + sep + "2" + sep,
                        "http://x.org/" + sep + "External" + sep + "1" + sep},
                       true));
    EXPECT_EQ(readFile(path("links.txt")),
              crlfFile({"http://s/blog/a", "http://s/", "http://x.org/"}, true));
    // Categories are the first path segments of the page URLs, blog and shop; Home has none.
    EXPECT_EQ(readFile(path("cats.txt")), crlfFile({"blog", "shop"}, true));
    // Every LINKS row whose target is blog/a, in insertion order, with the self link and the
    // repeated row both kept.
    EXPECT_EQ(readFile(path("back.csv")),
              crlfFile({"Source_URL" + sep + "Anchor_Text" + sep + "Follow",
                        "http://s/" + sep + "Blog" + sep + "dofollow",
                        "http://s/blog/a" + sep + "Self" + sep + "NOFOLLOW",
                        "http://s/" + sep + "Blog" + sep + "dofollow"},
                       true));
    // The sitemap lists the pages answering 200; the one still queued is not.
    EXPECT_TRUE(readFile(path("map.xml")).contains("<loc>http://s/blog/a</loc>"));
    EXPECT_FALSE(readFile(path("map.xml")).contains("http://s/shop/x"));
    // A field with quotes is enclosed in quotes and each inner quote is doubled: Tom; "Jerry"
    // becomes "Tom; ""Jerry""".
    EXPECT_TRUE(readFile(path("titles.csv")).contains("\"Tom; \"\"Jerry\"\"\"" + sep.toUtf8()));
    // An .htm sitemap is not written and the error names the file, while the other exports are
    // still written and the status stays 0.
    EXPECT_FALSE(QFile::exists(path("map.htm")));
    EXPECT_TRUE(result.err.contains("map.htm")) << result.err.toStdString();
}

TEST_F(OpenCommandTest, AProjectWithoutSomeColumnsStillOpens)
{
    // The project gets a PAGES table with only ID and URL, so every query that needs another
    // column fails.
    writeProject([](ProjectStore &store) {
        sql(store, QStringLiteral("DROP TABLE PAGES;"), {});
        sql(store, QStringLiteral("CREATE TABLE PAGES (ID INTEGER PRIMARY KEY, URL TEXT);"), {});
        sql(store, QStringLiteral("insert into PAGES (URL) values (?);"), {"http://s/old/page"});
    });
    const CliResult result = open({"--export", "internal-urls=" + path("pages.txt"), "--export",
                                   "categories=" + path("cats.txt")});
    // The grouped title and description queries fail on such a file; that is said, and the
    // rest is written.
    EXPECT_EQ(result.status, 1);
    // Besides the reported error, the categories are still derived from the one URL, giving "old".
    EXPECT_TRUE(result.err.contains("Exception raised with message: ")) << result.err.toStdString();
    EXPECT_EQ(readFile(path("pages.txt")), crlfFile({"http://s/old/page"}, true));
    EXPECT_EQ(readFile(path("cats.txt")), crlfFile({"old"}, true));
}

TEST_F(OpenCommandTest, FailuresAndUsageErrors)
{
    // Status 2 marks a usage error in the arguments, 1 a project that cannot be opened.
    struct Case {
        QStringList args;
        int status;
        QString message;
    };
    // --check-status belongs to crawl, not to open; "pages" is not an export kind, while
    // internal-urls is. The usage cases need no --settings, since they fail on the arguments. The
    // missing file expects the operating system's message and a final newline.
    const std::vector<Case> cases = {
        {{"open"}, 2, "PROJECT is missing"},
        {{"open", "a.db", "b.db"}, 2, "more than one PROJECT"},
        {{"open", "a.db", "--check-status"}, 2, "unknown option"},
        {{"open", "a.db", "--export", "pages=x.csv"}, 2, "unknown export kind"},
        {{"open", "a.db", "--export", "links"}, 2, "KIND=FILE"},
        {{"open", "a.db", "--audit"}, 2, "needs a value"},
        {{"open", "a.db", "--set", "Nonsense=1"}, 2, "unknown settings key"},
        {{"open", path("missing.db"), "--settings", path("settings.ini")},
         1,
         "cannot open project " + path("missing.db") + ": No such file or directory\n"},
    };
    for (const Case &c : cases) {
        CliResult result;
        // Fresh streams for each case, so one case's message cannot satisfy the check of the next.
        QTextStream out(&result.out), err(&result.err);
        EXPECT_EQ(cli::run(c.args, out, err), c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message))
            << c.args.join(' ').toStdString() << ": " << result.err.toStdString();
    }
}

// Load times stored by crawls under either kind of locale are read under either.
TEST_F(OpenCommandTest, LoadTimesWithAPointOrACommaAreAuditedUnderAnyLocale)
{
    // Two load times are stored as text with a decimal comma and one with a point.
    writeProject([](ProjectStore &store) {
        const QString page = QStringLiteral("insert into PAGES (URL,WORDCOUNT,DEEP,CONTENTHASH,"
                                            "STATUSCODE,LOADTIME) values (?,?,?,?,?,?);");
        sql(store, page, {"http://s/", "500", "0", "a", "200", "2,5"});
        sql(store, page, {"http://s/en", "500", "1", "b", "200", "3.5"});
        sql(store, page, {"http://s/fast", "500", "1", "c", "200", "0,4"});
    });
    // Each run sets the process-wide default locale and restores it right after, before the
    // checks, so later iterations and tests see the original default.
    const QLocale saved;
    for (const QLocale &locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        const CliResult result = open({"--audit", "-"});
        QLocale::setDefault(saved);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        // The audit is split at CR LF and only the load time lines are kept: 2,5 and 3.5 are
        // reported with their text as stored, and 0,4 is not reported, under both locales.
        const QStringList lines = result.out.split(QStringLiteral("\r\n")).filter("Loading time");
        EXPECT_EQ(lines, QStringList({"Loading time is very long (2,5 sec) URL: http://s/",
                                      "Loading time is very long (3.5 sec) URL: http://s/en"}));
    }
}

// Reading such a PAGES never ends; the program must refuse the file instead of hanging.
TEST_F(OpenCommandTest, AProjectWhosePagesIsAnEndlessViewIsRefusedAtOnce)
{
    // The project is built directly with SQLite: PAGES is a view over a recursive query with no
    // end condition, so reading it yields rows without end.
    QFile::remove(project());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(project().toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(
        db,
        "CREATE TABLE LINKS (ID INTEGER PRIMARY KEY, URL TEXT, LINK TEXT, FOLLOW TEXT, TYPE TEXT, "
        "ANCHOR TEXT);"
        "CREATE TABLE TAGS (ID INTEGER PRIMARY KEY, URL TEXT, TAG TEXT, VALUE TEXT);"
        "CREATE VIEW PAGES AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r) "
        "SELECT n AS ID, 'http://s/' || n AS URL, 'T' AS TITLE, '' AS DESCRIPTION, '' AS H1TAG, "
        "100 AS WORDCOUNT, 1 AS DEEP, '' AS CONTENTHASH, 200 AS STATUSCODE, '0.1' AS LOADTIME "
        "FROM r;",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The result is checked only after close, so the handle is released on failure too.
    ASSERT_EQ(rc, SQLITE_OK);

    // Runs as a separate process so that a hang can be cut off after 30 seconds instead of
    // blocking the test run; the killed process is waited for before the failure is reported.
    QProcess cli;
    cli.start(QStringLiteral(PW_BIN_DIR "/pagewarden-cli"),
              {"open", project(), "--settings", path("settings.ini")});
    const bool finished = cli.waitForFinished(30000);
    if (!finished) {
        cli.kill();
        cli.waitForFinished();
    }
    ASSERT_TRUE(finished) << "still reading the view after 30 s";
    EXPECT_EQ(cli.exitCode(), 1);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    // The whole of stderr must be this one line, naming the file and why it is refused.
    EXPECT_EQ(err, "cannot open project " + project() + ": PAGES is a view, not a table\n");
}

TEST_F(OpenCommandTest, HostileTextIsAuditedExportedAndReported)
{
    const QString sep = ListSeparatorFor(QLocale());
    const QString nul(QChar(0));
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // 9998 code units plus the emoji's surrogate pair make 10000 UTF-16 code units.
    const QString longTitle = QString(9998, u'T') + emoji;
    const QString odd = "a" + sep + "\"q\"\r\nb\tc" + nul + "d" + emoji;
    writeProject([&](ProjectStore &store) {
        const QString page = QStringLiteral(
            "insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,DEEP,CONTENTHASH,"
            "STATUSCODE,LOADTIME) values (?,?,?,?,?,?,?,?,?);");
        // The odd string goes into the URL of the first page and into the title and description of
        // both pages, so every kind of export meets it.
        sql(store, page, {"http://s/?" + odd, longTitle, odd, odd, "900", "0", "", "200", "0.1"});
        sql(store, page, {"http://s/2", odd, odd, "", "900", "1", "", "200", "0.1"});
        sql(store,
            QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values (?,?,?,?,?);"),
            {"http://s/", "http://s/?" + odd, "dofollow", "Internal", odd});
        sql(store, QStringLiteral("insert into TAGS (URL,TAG,VALUE) values (?,?,?);"),
            {"http://s/", "H2", odd});
    });
    QStringList args = {"--audit", path("audit.txt")};
    // Each KIND=FILE gets the temporary folder put before its file part: "titles=titles.csv"
    // becomes "titles=" followed by the full path of titles.csv.
    for (const char *kind :
         {"sitemap=map.xml", "sitemap=map.html", "internal-urls=pages.csv", "links=links.csv",
          "titles=titles.csv", "descriptions=d.txt", "anchors=anchors.csv", "h2=h2.csv",
          "categories=c.csv", "titles-with-urls=twu.csv", "descriptions-with-urls=dwu.txt"}) {
        const QString spec = QString::fromLatin1(kind);
        args << "--export" << spec.section(u'=', 0, 0) + u'=' + path(spec.section(u'=', 1));
    }
    // Backlinks are asked for the first page, whose URL holds the odd string, so the option value
    // carries it as well.
    args << "--export"
         << "backlinks:http://s/?" + odd + u'=' + path("back.csv");
    const CliResult result = open(args);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();

    const QString audit = QString::fromUtf8(readFile(path("audit.txt")));
    // Lengths in UTF-16 code units: the emoji counts twice.
    EXPECT_TRUE(audit.contains("Title is very long (10000 chars) (" + longTitle + ") URL: "))
        << audit.left(200).toStdString();
    // Both pages carry the same odd description.
    EXPECT_TRUE(audit.contains("Description is not unique (" + odd + ")"));
    // The H1 field with a CR LF holds two headings.
    EXPECT_TRUE(audit.contains("Multiple H1 tags exist (2) URL: http://s/?" + odd + "\r\n"));
    const QString titles = QString::fromUtf8(readFile(path("titles.csv")));
    QString quoted = odd;
    quoted.replace("\"", "\"\"");
    // The odd title, quoted with its quotes doubled and its CR LF kept inside the quotes, is
    // counted once.
    EXPECT_TRUE(titles.contains("\"" + quoted + "\"" + sep + "1\r\n")) << titles.toStdString();
    EXPECT_TRUE(QString::fromUtf8(readFile(path("back.csv"))).contains("http://s/" + sep));

    QProcess report;
    // The PDF report is made in a child process given 120 seconds; the checks need a normal exit
    // with status 0 and a file that starts with the PDF signature.
    report.start(
        QStringLiteral(PW_BIN_DIR "/pagewarden-cli"),
        {"open", project(), "--settings", path("settings.ini"), "--report", path("report.pdf")});
    ASSERT_TRUE(report.waitForFinished(120000));
    EXPECT_EQ(report.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(report.exitCode(), 0) << report.readAllStandardError().toStdString();
    EXPECT_TRUE(readFile(path("report.pdf")).startsWith("%PDF"));
}

TEST_F(OpenCommandTest, ReportHasTheHeaderSummaryAndAuditLines)
{
    // The check needs pdftotext to turn the PDF into text, so the test is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The report draws with a GUI application object, which the program creates.
    QProcess cli;
    cli.start(QStringLiteral(PW_BIN_DIR "/pagewarden-cli"),
              {"open", project(), "--settings", path("settings.ini"), "--set",
               "ReportHeader=Quarterly Check", "--report", path("report.pdf")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    QProcess text;
    // With -layout and '-' as the output, pdftotext writes the page text to stdout.
    text.start(QStringLiteral("pdftotext"), {"-layout", path("report.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList expectedInOrder = {
        "Quarterly Check",
        "Page 1 of 1",
        "http://s/",
        "Internal URLs: 3",
        "H4 Tags: 0",
        "SEO Audit",
        "Duplicate content URL: http://s/ URL: http://s/blog/a",
        "Multiple H1 tags exist (2) URL: http://s/blog/a",
        "Anchors",
        "Blog",
        "Partner",
    };
    // Each string is searched from the end of the previous match, so the strings must appear in
    // this order; for example, "Page 1 of 1" is looked for only after "Quarterly Check".
    qsizetype at = 0;
    for (const QString &expected : expectedInOrder) {
        const qsizetype found = pdf.indexOf(expected, at);
        ASSERT_GE(found, 0) << expected.toStdString() << " in\n" << pdf.toStdString();
        at = found + expected.size();
    }
}

TEST_F(OpenCommandTest, AReportWithoutARuntimeFolderKeepsStderrCleanAndLeavesNoFolder)
{
    // Under cron or ssh XDG_RUNTIME_DIR is often unset; the program's own temporary folder
    // must be gone afterwards.
    const QString temp = path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    // TMPDIR points into the test's folder, so whatever the program leaves there can be listed
    // afterwards.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), temp);
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(
        QStringLiteral(PW_BIN_DIR "/pagewarden-cli"),
        {"open", project(), "--settings", path("settings.ini"), "--report", path("report.pdf")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0);
    // No warning text at all may reach stderr.
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardError()), QString());
    EXPECT_TRUE(readFile(path("report.pdf")).startsWith("%PDF"));
    EXPECT_EQ(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}
