/*
 * Implements Desktop with Qt's standard message boxes, file and font dialogs, detached processes
 * and desktop services, so the window can be tested against a fake. Two free helpers shape file
 * names and file error messages for these dialogs.
 */
#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace pw
{

void QtDesktop::message(QWidget *parent, MessageIcon icon, const QString &caption,
                        const QString &message)
{
    // The messages break lines with CR, as the home platform's boxes do.
    QString text = message;
    // CRLF goes first so it becomes one newline, not two: "a\r\nb" gives "a\nb", while replacing
    // lone CRs first would give "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    switch (icon) {
    case MessageIcon::Information:
        QMessageBox::information(parent, caption, text);
        break;
    case MessageIcon::Warning:
        QMessageBox::warning(parent, caption, text);
        break;
    case MessageIcon::Error:
        QMessageBox::critical(parent, caption, text);
        break;
    }
}

bool QtDesktop::confirm(QWidget *parent, const QString &caption, const QString &text,
                        const QString &yes, const QString &no)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton *yesButton = box.addButton(yes, QMessageBox::YesRole);
    box.addButton(no, QMessageBox::NoRole);
    box.exec();
    // Any way of closing the box other than the Yes button counts as No.
    return box.clickedButton() == yesButton;
}

SaveChoice QtDesktop::askSave(QWidget *parent, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // exec returns the standard button clicked; anything else, such as closing the box, is Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString QtDesktop::chooseFile(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent, request.caption, QString(), request.filters);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancel, or an accepted dialog with no selection, gives an empty name, which callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QFont> QtDesktop::chooseFont(QWidget *parent, const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

bool QtDesktop::startInstance(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool QtDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void QtDesktop::beep()
{
    QApplication::beep();
}

QString WithDefaultExtension(const QString &fileName, const QString &defaultExtension)
{
    if (fileName.isEmpty() || defaultExtension.isEmpty())
        return fileName;
    // Only the last path segment counts: "/tmp/a.b/report" ignores the folder's dot and becomes
    // "/tmp/a.b/report.csv", while "report.txt" or ".hidden" is kept as typed.
    if (QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        return fileName;
    return fileName + QLatin1Char('.') + defaultExtension;
}

QString FileFailureText(const QString &fileName, const QString &reason)
{
    // The two CRs make the blank line, since message turns each CR into a newline.
    return QDir::toNativeSeparators(fileName) + QStringLiteral("\r\r") + reason;
}

} // namespace pw
