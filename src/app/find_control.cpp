/*
 * Moves the selection of the current result list to the next row whose search text contains a
 * given string. FindDialog only emits the text. FindControl stores it as the last text, so F3 can
 * repeat it without the dialog, then runs FindNextRow on the current tab's list and either selects
 * the match or warns and returns to row 0. The dialog is created on first use and afterwards only
 * shown and hidden.
 */
#include "find_control.h"

#include "desktop.h"
#include "models/search_role.h"
#include "report_list.h"
#include "result_tabs.h"
#include "ui_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace pw
{

int FindNextRow(const QAbstractItemModel &model, int selectedRow, const QString &text)
{
    const int rows = model.rowCount();
    const QString wanted = text.toLower();
    // Wraps only at the edges: with 5 rows, selected row 2 starts at 3, while selected row 4 (the
    // last) or -1 starts at 0. An empty model gives -1, and an empty text matches the first row
    // searched.
    const int first = selectedRow < 0 || selectedRow >= rows - 1 ? 0 : selectedRow + 1;
    for (int row = first; row < rows; ++row) {
        const QString caption = model.index(row, 0).data(kSearchTextRole).toString();
        if (caption.toLower().contains(wanted))
            return row;
    }
    return -1;
}

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(T("Find"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_text = new QLineEdit(this);
    m_text->setMinimumWidth(260);
    row->addWidget(m_text, 1);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *next = buttons->addButton(T("Find"), QDialogButtonBox::AcceptRole);
    next->setDefault(true);
    buttons->addButton(T("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Find leaves the dialog open, so it can be pressed again to step through the matches.
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { Q_EMIT findNext(m_text->text()); });
    // Cancel hides rather than closes, so the dialog FindControl keeps comes back with its text.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    // The window's F3 does not reach a dialog that has the focus: here it searches the text in
    // the box, as the Find button does; with an empty box there is nothing to search.
    auto *again = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(again, &QShortcut::activated, this, [this] {
        if (!m_text->text().isEmpty())
            Q_EMIT findNext(m_text->text());
    });
}

FindControl::FindControl(QWidget *window, Desktop &desktop, ResultTabs &tabs, QObject *parent)
    : QObject(parent), m_window(window), m_desktop(desktop), m_tabs(tabs)
{
}

void FindControl::openDialog()
{
    if (!m_dialog) {
        m_dialog = new FindDialog(m_window);
        connect(m_dialog, &FindDialog::findNext, this, &FindControl::find);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    m_dialog->textBox()->setFocus();
}

void FindControl::findNext()
{
    if (m_lastText.isEmpty())
        openDialog();
    else
        find(m_lastText);
}

void FindControl::find(const QString &text)
{
    // Stored even on the Audit tab, which has no list to search, so a later F3 repeats this text.
    m_lastText = text;
    const ResultTab tab = m_tabs.currentTab();
    if (tab == ResultTab::Audit)
        return;
    ReportList *list = m_tabs.list(tab);
    const int row = FindNextRow(*list->model(), list->selectedViewRow(), text);
    if (row >= 0) {
        list->selectRow(row);
        return;
    }
    m_desktop.message(m_window, MessageIcon::Warning, T("Find"), T("Text not found!"));
    if (list->model()->rowCount() > 0)
        list->selectRow(0);
}

} // namespace pw
