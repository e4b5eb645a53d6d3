/*
 * Provides the window test harness. RecordingDesktop implements the window's desktop interface by
 * appending each request to a DesktopLog that the test shares, and answers from fields the test
 * set beforehand. WindowFixture points an environment at a temporary folder and the build
 * directory, then creates, shows and waits for one window at a time. ProjectFile collects insert
 * statements and replays them into a store opened from the built template before saving a project
 * file. WaitUntil pumps the event loop against a deadline, and StoredSetting reads one key as the
 * settings file on disk holds it.
 */
#include "window_fixture.h"

#include "settings/ini_file.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace pw::test
{

// Keeps only each message's text, in the order shown, and drops the icon and caption.
QStringList DesktopLog::messageTexts() const
{
    QStringList texts;
    for (const Message &m : messages)
        texts.append(m.text);
    return texts;
}

void RecordingDesktop::message(QWidget *, MessageIcon icon, const QString &caption,
                               const QString &text)
{
    m_log->messages.push_back({icon, caption, text});
}

bool RecordingDesktop::confirm(QWidget *, const QString &caption, const QString &text,
                               const QString &, const QString &)
{
    // The two button labels are ignored; only the caption and text are recorded, joined by ": ".
    m_log->confirmations.append(caption + QStringLiteral(": ") + text);
    return m_log->confirmAnswer;
}

SaveChoice RecordingDesktop::askSave(QWidget *, const QString &caption, const QString &text)
{
    m_log->saveQuestions.append(caption + QStringLiteral(": ") + text);
    return m_log->saveAnswer;
}

QString RecordingDesktop::chooseFile(QWidget *, const FileDialogRequest &request)
{
    m_log->fileDialogs.push_back(request);
    // takeFirst consumes answers, so successive dialogs get successive entries; once the list is
    // empty, every further dialog gets an empty string, meaning cancelled.
    return m_log->fileAnswers.isEmpty() ? QString() : m_log->fileAnswers.takeFirst();
}

std::optional<QFont> RecordingDesktop::chooseFont(QWidget *, const QFont &initial)
{
    m_log->fontDialogs.push_back(initial);
    // fontAnswer is not consumed, so every font dialog gets the same answer until the test changes
    // it.
    return m_log->fontAnswer;
}

bool RecordingDesktop::startInstance(const QString &, const QStringList &arguments)
{
    // The arguments are recorded before the hook runs, so a hook already sees this instance in
    // log->instances.
    m_log->instances.push_back(arguments);
    if (m_log->onInstanceStarted)
        m_log->onInstanceStarted();
    return m_log->startInstanceAnswer;
}

bool RecordingDesktop::openUrl(const QUrl &url)
{
    m_log->openedUrls.append(url);
    return m_log->openUrlAnswer;
}

WindowFixture::WindowFixture()
{
    // PW_BIN_DIR is a build-time path, so the window uses the freshly built program, template and
    // guide.
    environment.programPath = QStringLiteral(PW_BIN_DIR "/pagewarden");
    environment.settingsFolder = m_folder.path();
    environment.templatePath = QStringLiteral(PW_BIN_DIR "/empty.db");
    environment.userGuidePath = QStringLiteral(PW_BIN_DIR "/user-guide.html");
    // No language folder: English, whatever the machine's language.
    environment.languageFolder = QDir(m_folder.path()).filePath(QStringLiteral("no-languages"));
    environment.uiLanguageId = 1033;
}

WindowFixture::~WindowFixture()
{
    close();
}

QString WindowFixture::settingsFile() const
{
    return QDir(m_folder.path()).filePath(QStringLiteral("settings.ini"));
}

TAppForm &WindowFixture::open()
{
    // Only one window exists at a time; a window still open is closed and destroyed before the new
    // one is made.
    close();
    m_window = std::make_unique<TAppForm>(environment, std::make_unique<RecordingDesktop>(log));
    m_window->show();
    // The first-show steps run from the event loop once the window is up.
    QCoreApplication::processEvents();
    WaitUntil([this] { return !m_window->workingFile().isEmpty(); }, 5000);
    return *m_window;
}

void WindowFixture::close()
{
    if (!m_window)
        return;
    // The window is closed while the object is still alive, so its close handling runs before
    // reset() destroys it.
    m_window->close();
    m_window.reset();
}

ProjectFile &ProjectFile::page(const QString &url, const QString &title, const QString &status,
                               int depth, int words, const QString &loadTime)
{
    m_rows.push_back({QStringLiteral("insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,"
                                     "DEEP,CONTENTHASH,STATUSCODE,LOADTIME) values "
                                     "(?,?,?,?,?,?,?,?,?);"),
                      {url, title, title + QStringLiteral(" described"), title,
                       QString::number(words), QString::number(depth), url, status, loadTime}});
    return *this;
}

ProjectFile &ProjectFile::queuedPage(const QString &url, int depth)
{
    // Only URL and depth are written; the other columns take whatever the template's table gives
    // them.
    m_rows.push_back({QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);"),
                      {url, QString::number(depth)}});
    return *this;
}

ProjectFile &ProjectFile::link(const QString &source, const QString &target, const QString &anchor,
                               const QString &type)
{
    // Every link is stored as "dofollow"; the type defaults to "Internal" in the header.
    m_rows.push_back({QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR) values "
                                     "(?,?,?,?,?);"),
                      {source, target, QStringLiteral("dofollow"), type, anchor}});
    return *this;
}

ProjectFile &ProjectFile::tag(const QString &url, const QString &tagName, const QString &value)
{
    m_rows.push_back({QStringLiteral("insert into TAGS (URL,TAG,VALUE) values (?,?,?);"),
                      {url, tagName, value}});
    return *this;
}

bool ProjectFile::save(const QString &path, QString *error) const
{
    // The scratch folder holds the working database and is removed when save() returns; only the
    // file at path remains.
    QTemporaryDir scratch;
    ProjectStore store;
    if (!store.openForCrawl(DatabaseLocation::File, QStringLiteral(PW_BIN_DIR "/empty.db"),
                            QDir(scratch.path()).filePath(QStringLiteral("work.db")), error))
        return false;
    for (const auto &[sql, values] : m_rows) {
        // Stops at the first failing statement, with *error as execute left it; nothing is saved
        // in that case.
        if (!store.execute(sql, values, error))
            return false;
    }
    // The result is kept so the store is closed before returning, whether or not the save
    // succeeded.
    const bool saved = store.saveProjectAs(path, error);
    store.close();
    return saved;
}

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // done() is checked before the deadline, so a condition that already holds returns true even
    // with a zero timeout; each round processes events for up to 20 ms and then sleeps 2 ms.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

QString StoredSetting(const QString &settingsFile, const QString &key)
{
    QFile file(settingsFile);
    // A missing or unreadable file gives an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return IniFile::parse(file.readAll()).value(QStringLiteral("Settings"), key);
}

} // namespace pw::test
