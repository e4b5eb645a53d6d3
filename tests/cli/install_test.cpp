// cmake --install: the installed tree holds both programs, their data and the desktop entry,
// and the installed CLI runs from it alone, finding its project template there.
#include "crawl_test_support.h"
#include "local_http_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw::test;

namespace
{

// Result of one child process: exitCode stays -1 when the program crashed or outlived the time
// limit, so a check that expects 0 fails in either case.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program with the given environment and waits up to 60 seconds. A program still
// running then is killed and waited for, so no child outlives the test, and the outcome carries
// only an explanatory err. Output is read only after the program has ended and is decoded as
// UTF-8.
Outcome
RunProgram(const QString &program, const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Outcome run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("still running after 60 s");
        return run;
    }
    // After a crash exitCode() carries no meaning, so it is mapped to -1 as for a timeout.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A missing or unreadable file reads as empty bytes, so the later checks fail on the content
// rather than on the open.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Install, TheInstalledTreeHoldsEverythingAndItsCliCrawlsFromIt)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The prefix lies inside the temporary folder, so the whole installed tree is removed with it
    // when the test ends.
    const QDir prefix(work.filePath(QStringLiteral("prefix")));
    const Outcome install = RunProgram(QStringLiteral(PW_CMAKE_COMMAND),
                                       {"--install", PW_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

    // isFile() is false both for a missing path and for a directory of that name.
    for (const char *file :
         {"bin/pagewarden", "bin/pagewarden-cli", "share/pagewarden/empty.db",
          "share/pagewarden/Languages/LanguageCodes.csv",
          "share/pagewarden/Languages/French.lang.txt",
          "share/pagewarden/Languages/German.lang.txt",
          "share/pagewarden/Languages/Spanish.lang.txt",
          "share/pagewarden/Languages/Turkish.lang.txt", "share/pagewarden/user-guide.html",
          "share/applications/pagewarden.desktop",
          "share/icons/hicolor/scalable/apps/pagewarden.svg"})
        EXPECT_TRUE(QFileInfo(prefix.filePath(file)).isFile()) << file;
    for (const char *program : {"bin/pagewarden", "bin/pagewarden-cli"})
        EXPECT_TRUE(QFileInfo(prefix.filePath(program)).isExecutable()) << program;
    // The installed programs must not lean on copies beside them, as the build tree has.
    EXPECT_FALSE(QFileInfo::exists(prefix.filePath("bin/empty.db")));
    EXPECT_FALSE(QFileInfo::exists(prefix.filePath("bin/Languages")));

    // Split on LF only. value(0) yields an empty string instead of failing when the file could not
    // be read. contains() below compares whole lines, so each key must appear exactly as given.
    const QStringList entry =
        QString::fromUtf8(ReadFile(prefix.filePath("share/applications/pagewarden.desktop")))
            .split(u'\n');
    EXPECT_EQ(entry.value(0), "[Desktop Entry]");
    for (const char *line : {"Type=Application", "Exec=pagewarden %f", "Icon=pagewarden"})
        EXPECT_TRUE(entry.contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(ReadFile(prefix.filePath("share/icons/hicolor/scalable/apps/pagewarden.svg"))
                    .contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));

    // From here on the installed CLI runs with a home of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME points into the temporary folder and XDG_DATA_HOME is dropped, so the per-user data
    // location falls back to HOME/.local/share, where the last check looks.
    environment.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    const QString cli = prefix.filePath(QStringLiteral("bin/pagewarden-cli"));
    const Outcome version = RunProgram(cli, {"--version"}, environment);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.contains(QStringLiteral(PAGEWARDEN_VERSION)))
        << version.out.toStdString();

    // Two pages that link to each other: the crawl must store both, each once.
    LocalHttpServer site;
    site.get("/", Respond(200, "<title>Home</title><a href=\"/b\">B</a>"));
    site.get("/b", Respond(200, "<title>B</title><a href=\"/\">Home</a>"));
    site.start();
    const QString db = work.filePath(QStringLiteral("site.db"));
    const Outcome crawl = RunProgram(cli, {"crawl", site.url("/"), "--db", db}, environment);
    ASSERT_EQ(crawl.exitCode, 0) << crawl.err.toStdString();
    // Ordering by ID gives the crawl order: the start page first, then the page it links to.
    EXPECT_EQ(QueryFileRows(db, "SELECT URL, TITLE FROM PAGES ORDER BY ID;"),
              (Rows{{site.url("/"), "Home"}, {site.url("/b"), "B"}}));
    // Its settings folder is the user's, not the installed bin/.
    EXPECT_EQ(QDir(prefix.filePath("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"pagewarden", "pagewarden-cli"}));
    // The folder was made under the redirected HOME, which exists only inside this test's
    // temporary folder.
    EXPECT_TRUE(QDir(work.filePath("home/.local/share/Brenlow/Pagewarden")).exists());
}
