#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace pw
{

class Desktop;

// "Check Multiple Websites": one start URL per line; "OK" starts a further instance of the
// program for each line that holds anything, the line as its one argument, so each site is
// crawled side by side in a window of its own. Nothing links the instances afterwards.
// Modeless; a new window per command, starting with the default lines, deleted when it closes.
class TFormCheckMultiple : public QDialog
{
    Q_OBJECT

  public:
    TFormCheckMultiple(Desktop &desktop, QString programPath, QWidget *parent = nullptr);

    QPlainTextEdit *textBox() const { return m_text; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The lines the text box starts with.
    static QStringList defaultLines();

  private:
    void buildWidgets();
    void startInstances();

    Desktop &m_desktop;
    QString m_programPath;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Opens a new window over the main window, centred on the screen.
TFormCheckMultiple *OpenCheckMultiple(Desktop &desktop, const QString &programPath,
                                      QWidget *mainWindow);

} // namespace pw
