// The built desktop program as a process: what it prints for --help and --version without a
// window, and ten instances started at once crawling side by side over one settings folder.
#include "check_multiple_window.h"
#include "crawl_test_support.h"
#include "desktop.h"
#include "local_http_server.h"
#include "program_info.h"
#include "settings/ini_file.h"
#include "test_files.h"
#include "text/lines.h"
#include "version.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace pw;
using namespace pw::test;

namespace
{

const QString kProgram = QStringLiteral(PW_BIN_DIR "/pagewarden");

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QString &program, const QStringList &arguments, const QString &platform)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProgramRun run;
    run.finished = process.waitForStarted() && process.waitForFinished(10000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

TEST(DesktopProgram, HelpAndVersionPrintAndExitWithoutAWindowSystem)
{
    // No platform plugin of that name exists: a program that created its application object
    // would abort instead of exiting 0.
    const QString noPlatform = QStringLiteral("no-such-platform");
    for (const char *option : {"--help", "-h"}) {
        const ProgramRun run = RunProgram(kProgram, {option}, noPlatform);
        ASSERT_TRUE(run.finished) << option << ": still running, so it opened a window";
        EXPECT_EQ(run.exitCode, 0) << option << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("usage: pagewarden [URL | PROJECT.db]\n")) << option;
        for (const char *part : {"\"http\"", "saved project", "pagewarden-cli", "--version"})
            EXPECT_TRUE(run.out.contains(part)) << option << " lacks " << part;
    }
    const ProgramRun version = RunProgram(kProgram, {"--version"}, noPlatform);
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Pagewarden " + productVersion() + "\n");
}

TEST(DesktopProgram, OnlyALoneHelpOrVersionArgumentIsAnOption)
{
    const struct {
        QStringList arguments;
        bool info;
    } cases[] = {
        {{"pagewarden", "--help"}, true},
        {{"pagewarden", "--version"}, true},
        {{"pagewarden"}, false},
        {{"pagewarden", "http://127.0.0.1/"}, false},
        {{"pagewarden", "./--help"}, false},       // a project file of that name
        {{"pagewarden", "--help", "x.db"}, false}, // the project "--help x.db"
        {{"pagewarden", "--HELP"}, false},
        {{"pagewarden", "-v"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramInfoText(c.arguments).has_value(), c.info)
            << c.arguments.join(' ').toStdString();
}

namespace
{

// A copy of the program with its template and language files in a folder of its own: a
// program whose folder is writable keeps its settings there, so the instances share this
// folder and nothing is written beside the built program.
bool CopyProgramTo(const QString &folder)
{
    const QDir bin(QStringLiteral(PW_BIN_DIR));
    const QDir to(folder);
    if (!QFile::copy(bin.filePath("pagewarden"), to.filePath("pagewarden")) ||
        !QFile::copy(bin.filePath("empty.db"), to.filePath("empty.db")) || !to.mkpath("Languages"))
        return false;
    for (const QString &name : QDir(bin.filePath("Languages")).entryList(QDir::Files))
        if (!QFile::copy(bin.filePath("Languages/" + name), to.filePath("Languages/" + name)))
            return false;
    return true;
}

// settings.ini as a whole file: the byte-order mark, the section line, then key=value lines.
bool IsWholeSettingsFile(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    const QStringList lines = SplitLines(QString::fromUtf8(bytes.mid(3)));
    if (lines.isEmpty() || lines.first() != "[Settings]")
        return false;
    for (const QString &line : lines.mid(1))
        if (!line.isEmpty() && line.indexOf('=') <= 0)
            return false;
    return true;
}

// Polls until done() holds or the time runs out; returns done().
bool PollUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    return true;
}

// The multiple-websites window's desktop, starting real instances: detached, as the program
// starts them, with their process ids kept so the test can end them.
class InstanceStarter : public QtDesktop
{
  public:
    explicit InstanceStarter(QProcessEnvironment environment)
        : m_environment(std::move(environment))
    {
    }

    bool startInstance(const QString &program, const QStringList &arguments) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessEnvironment(m_environment);
        qint64 pid = 0;
        if (!process.startDetached(&pid))
            return false;
        pids.push_back(pid);
        return true;
    }

    std::vector<qint64> pids;

  private:
    QProcessEnvironment m_environment;
};

// Whether the process has ended; a detached instance that has ended may linger as a zombie
// until its new parent reaps it.
bool ProcessEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName < 0 || text.mid(afterName + 2, 1) == "Z";
}

} // namespace

// Ten sites started at once from the multiple-websites window: each instance crawls its site
// into a working file of its own in the shared folder, the shared files stay whole throughout,
// and ending the instances leaves no working file. (With one fixed name for the probe that
// tests whether the program's folder is writable, instances starting together saw each
// other's probe and went to crawl in the user's folder.)
TEST(DesktopProgram, InstancesCrawlTheirSitesSideBySideOverOneSettingsFolder)
{
    constexpr int kSites = 10;
    std::vector<std::unique_ptr<LocalHttpServer>> sites;
    QStringList startUrls;
    for (int i = 0; i < kSites; ++i) {
        auto site = std::make_unique<LocalHttpServer>();
        const std::string name = "Site " + std::to_string(i);
        site->get("/", Respond(200, "<title>" + name +
                                        "</title><a href=\"/a\">A</a>"
                                        "<a href=\"/b\">B</a>"));
        site->get("/a", Respond(200, "<title>" + name + " A</title><a href=\"/\">Home</a>"));
        site->get("/b", Respond(200, "<title>" + name + " B</title>"));
        site->start();
        startUrls.append(site->url("/"));
        sites.push_back(std::move(site));
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir settingsFolder(folder.filePath("program"));
    ASSERT_TRUE(settingsFolder.mkpath("."));
    ASSERT_TRUE(CopyProgramTo(settingsFolder.path()));
    // An instance that does not take the program's folder goes to this user folder instead.
    const QString userData = folder.filePath("userdata");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), userData);

    InstanceStarter desktop(env);
    auto *window = new TFormCheckMultiple(desktop, settingsFolder.filePath("pagewarden"));
    window->textBox()->setPlainText(startUrls.join('\n'));
    window->okButton()->click();
    ASSERT_EQ(desktop.pids.size(), size_t(kSites));

    // Each instance's pages, found by the working file that holds its start URL.
    const auto workingFiles = [&] {
        return settingsFolder.entryList({"project*.db"}, QDir::Files);
    };
    const auto crawledPages = [&] {
        std::vector<Rows> perSite(kSites);
        for (const QString &name : workingFiles()) {
            const Rows rows =
                QueryFileRows(settingsFolder.filePath(name),
                              "SELECT URL, STATUSCODE, TITLE FROM PAGES ORDER BY ID;");
            const int site = rows.empty() ? -1 : int(startUrls.indexOf(rows.front().front()));
            if (site >= 0)
                perSite[size_t(site)] = rows;
        }
        return perSite;
    };
    const auto expected = [&](int i) {
        const QString name = QStringLiteral("Site %1").arg(i);
        const LocalHttpServer &site = *sites[size_t(i)];
        return Rows{{site.url("/"), "200", name},
                    {site.url("/a"), "200", name + " A"},
                    {site.url("/b"), "200", name + " B"}};
    };
    // The shared files are read while the instances write them: each read sees a whole file.
    int settingsReads = 0;
    QStringList brokenReads;
    const auto checkSharedFiles = [&] {
        QFile file(settingsFolder.filePath("settings.ini"));
        if (!file.open(QIODevice::ReadOnly)) {
            if (settingsReads > 0) // once written, it is replaced, never removed
                brokenReads.append("<gone>");
            return;
        }
        const QByteArray settings = file.readAll();
        ++settingsReads;
        if (!IsWholeSettingsFile(settings))
            brokenReads.append(QString::fromUtf8(settings));
    };
    const bool done = PollUntil(
        [&] {
            checkSharedFiles();
            const std::vector<Rows> pages = crawledPages();
            for (int i = 0; i < kSites; ++i)
                if (pages[size_t(i)] != expected(i))
                    return false;
            return true;
        },
        120000);
    const std::vector<Rows> pages = crawledPages();
    for (int i = 0; i < kSites; ++i)
        EXPECT_EQ(pages[size_t(i)], expected(i)) << "site " << i;
    EXPECT_EQ(workingFiles().size(), kSites) << "one working file per instance";
    EXPECT_TRUE(done);
    EXPECT_GT(settingsReads, 0);
    EXPECT_EQ(brokenReads, QStringList());
    EXPECT_FALSE(QFileInfo::exists(userData + "/Brenlow")) << "an instance left the folder";

    // Ending the instances as the system ends a program: each removes its working file.
    for (const qint64 pid : desktop.pids) {
        EXPECT_FALSE(ProcessEnded(pid)) << "an instance ended on its own";
        ::kill(pid_t(pid), SIGTERM);
    }
    EXPECT_TRUE(PollUntil(
        [&] { return std::all_of(desktop.pids.begin(), desktop.pids.end(), ProcessEnded); }, 30000))
        << "an instance did not end";
    for (const qint64 pid : desktop.pids)
        if (!ProcessEnded(pid))
            ::kill(pid_t(pid), SIGKILL);
    EXPECT_EQ(workingFiles(), QStringList()) << "working files left behind";

    // Every instance wrote both shared files; whichever wrote last, each is whole.
    const QByteArray settings = FileBytes(settingsFolder.filePath("settings.ini"));
    EXPECT_TRUE(IsWholeSettingsFile(settings)) << settings.toStdString();
    EXPECT_TRUE(startUrls.contains(IniFile::parse(settings).value("Settings", "StartURL")));
    const QByteArray history = FileBytes(settingsFolder.filePath("history.txt"));
    EXPECT_TRUE(history.startsWith("\xEF\xBB\xBF")) << history.toStdString();
    const QStringList historyLines = SplitLines(QString::fromUtf8(history.mid(3)));
    for (const QString &url : startUrls)
        EXPECT_TRUE(historyLines.contains(url))
            << "lost to another instance's write: " << url.toStdString();
    EXPECT_EQ(historyLines.size(), kSites);
}
