#pragma once

#include "app_environment.h"
#include "desktop.h"
#include "main_window.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pw::test
{

// What the window showed through its desktop, and the answers the test gives it.
struct DesktopLog {
    struct Message {
        MessageIcon icon;
        QString caption;
        QString text;
    };
    std::vector<Message> messages;
    QStringList confirmations;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<QFont> fontDialogs;     // the font each dialog opened with
    std::vector<QStringList> instances; // the arguments of each further instance
    QList<QUrl> openedUrls;
    int beeps = 0;

    bool confirmAnswer = false;
    QStringList saveQuestions; // "Save the project first?" as asked
    SaveChoice saveAnswer = SaveChoice::Discard;
    QStringList fileAnswers;                 // taken in order; empty means cancelled
    std::optional<QFont> fontAnswer;         // none means cancelled
    bool openUrlAnswer = true;               // false: no program could open it
    std::function<void()> onInstanceStarted; // called as each further instance is recorded
    bool startInstanceAnswer = true;         // false: the instance could not be started

    QStringList messageTexts() const;
};

class RecordingDesktop : public Desktop
{
  public:
    explicit RecordingDesktop(std::shared_ptr<DesktopLog> log) : m_log(std::move(log)) {}

    void message(QWidget *, MessageIcon icon, const QString &caption, const QString &text) override;
    bool confirm(QWidget *, const QString &caption, const QString &text, const QString &,
                 const QString &) override;
    SaveChoice askSave(QWidget *, const QString &caption, const QString &text) override;
    QString chooseFile(QWidget *, const FileDialogRequest &request) override;
    std::optional<QFont> chooseFont(QWidget *, const QFont &initial) override;
    bool startInstance(const QString &, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
    void beep() override { ++m_log->beeps; }

  private:
    std::shared_ptr<DesktopLog> m_log;
};

// A main window over a temporary settings folder, the built template and language folder.
class WindowFixture
{
  public:
    WindowFixture();
    ~WindowFixture();

    QString settingsFolder() const { return m_folder.path(); }
    QString settingsFile() const;
    // The environment the next window gets; tests may change it before open().
    AppEnvironment environment;
    std::shared_ptr<DesktopLog> log = std::make_shared<DesktopLog>();

    // Creates the window (closing an open one first), shows it and lets its first-show
    // steps run.
    TAppForm &open();
    void close();
    TAppForm &window() { return *m_window; }

  private:
    QTemporaryDir m_folder;
    std::unique_ptr<TAppForm> m_window;
};

// A saved project file built through the store, as a crawl would have left it.
class ProjectFile
{
  public:
    ProjectFile &page(const QString &url, const QString &title, const QString &status = "200",
                      int depth = 0, int words = 400, const QString &loadTime = "0.2");
    ProjectFile &queuedPage(const QString &url, int depth);
    ProjectFile &link(const QString &source, const QString &target, const QString &anchor,
                      const QString &type = "Internal");
    ProjectFile &tag(const QString &url, const QString &tag, const QString &value);
    // Writes the project to path; false with a reason in *error.
    bool save(const QString &path, QString *error) const;

  private:
    std::vector<std::pair<QString, QStringList>> m_rows; // statement, values
};

// Runs the event loop until done() holds or the time runs out; returns done().
bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 20000);

// The value of a key of section "Settings" as the file on disk holds it.
QString StoredSetting(const QString &settingsFile, const QString &key);

} // namespace pw::test
