#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace pw
{

enum class MessageIcon { Information, Warning, Error };

// A save or open dialog: its filters in Qt's form ("CSV File (*.csv);;Text File (*.txt)") and
// the extension a name typed without one gets.
struct FileDialogRequest {
    QString caption;
    QString filters;
    QString defaultExtension; // without the dot
    QString fileName;         // the name the dialog proposes, if any
    bool save = true;         // a save dialog asks before overwriting
};

// The answer to "Save the project first?".
enum class SaveChoice { Save, Discard, Cancel };

// What the window asks of the desktop: message boxes, file and font dialogs, further program
// instances, opening addresses, the beep. The program uses the real ones; tests answer them.
class Desktop
{
  public:
    virtual ~Desktop() = default;

    virtual void message(QWidget *parent, MessageIcon icon, const QString &caption,
                         const QString &text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool confirm(QWidget *parent, const QString &caption, const QString &text,
                         const QString &yes, const QString &no) = 0;
    // Save / Discard / Cancel, for results that would be lost.
    virtual SaveChoice askSave(QWidget *parent, const QString &caption, const QString &text) = 0;
    // The chosen file name, empty when cancelled.
    virtual QString chooseFile(QWidget *parent, const FileDialogRequest &request) = 0;
    // The font chosen in the font dialog, which opens showing the given one; none when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) = 0;
    // Starts a further instance of this program with these arguments (each passed as one
    // argument, never through a shell).
    virtual bool startInstance(const QString &program, const QStringList &arguments) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void beep() = 0;
};

class QtDesktop : public Desktop
{
  public:
    void message(QWidget *parent, MessageIcon icon, const QString &caption,
                 const QString &text) override;
    bool confirm(QWidget *parent, const QString &caption, const QString &text, const QString &yes,
                 const QString &no) override;
    SaveChoice askSave(QWidget *parent, const QString &caption, const QString &text) override;
    QString chooseFile(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    bool startInstance(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
    void beep() override;
};

// A file name with the default extension added when its last segment has none.
QString WithDefaultExtension(const QString &fileName, const QString &defaultExtension);

// The message of a file that could not be written: its name as the system writes it, a blank
// line, then the reason. A reason alone ("No such file or directory") leaves the user guessing
// which file was meant.
QString FileFailureText(const QString &fileName, const QString &reason);

} // namespace pw
