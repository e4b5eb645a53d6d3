#pragma once

#include <QDialog>
#include <QObject>

class QAbstractItemModel;
class QLineEdit;

namespace pw
{

class Desktop;
class ResultTabs;

// The row Find goes to: the first row after selectedRow (row 0 when nothing is selected or the
// last row is) whose first-column text contains text, both compared in lower case, searching
// down to the end without wrapping; -1 when there is none.
int FindNextRow(const QAbstractItemModel &model, int selectedRow, const QString &text);

// The Find dialog: the text only; it always searches downwards. F3 in it searches as Find does.
class FindDialog : public QDialog
{
    Q_OBJECT

  public:
    explicit FindDialog(QWidget *parent = nullptr);
    QLineEdit *textBox() const { return m_text; }

  Q_SIGNALS:
    void findNext(const QString &text);

  private:
    QLineEdit *m_text = nullptr;
};

// The search buttons of the result tabs and F3.
class FindControl : public QObject
{
    Q_OBJECT

  public:
    // The dialog and messages belong to window; the search runs on the current tab of tabs.
    FindControl(QWidget *window, Desktop &desktop, ResultTabs &tabs, QObject *parent = nullptr);

    // The search button: opens the dialog.
    void openDialog();
    // F3: the last text again, or the dialog when there is none yet.
    void findNext();
    // FindDialog1Find on the current tab.
    void find(const QString &text);
    QString lastText() const { return m_lastText; }
    FindDialog *dialog() const { return m_dialog; }

  private:
    QWidget *m_window;
    Desktop &m_desktop;
    ResultTabs &m_tabs;
    FindDialog *m_dialog = nullptr;
    QString m_lastText;
};

} // namespace pw
