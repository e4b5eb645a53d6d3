/*
 * Builds the two detail panes. EntryPane shows a heading over a rows model in a report list.
 * PagePane shows a page's title, description and H1 and H2 tags, each with its length or count.
 * Both inherit LookupTarget, and both clear methods outdate pending tickets before emptying, so a
 * look-up that ends later is discarded.
 */
#include "detail_panes.h"

#include "lookup/detail_lookup.h"
#include "models/detail_rows_model.h"
#include "report_list.h"
#include "ui_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw
{

namespace
{

QPlainTextEdit *readOnlyBox(QWidget *parent, bool wrap)
{
    auto *box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    // Title and description wrap to the pane's width; the heading boxes keep one heading per line
    // without wrapping.
    box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    return box;
}

// A caption with a right-aligned count beside it; returns the count's label.
QLabel *addCaptionRow(QGridLayout *grid, int row, const char *caption, const QString &count,
                      QWidget *parent)
{
    auto *label = new QLabel(T(caption), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto *countLabel = new QLabel(count, parent);
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(countLabel, row, 1);
    return countLabel;
}

QString LengthText(const QString &text)
{
    // QString::size counts UTF-16 code units, so a character outside the basic plane counts as
    // two.
    return T("Length: ") + QString::number(text.size());
}

} // namespace

EntryPane::EntryPane(const QStringList &columns, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_heading = new QLabel(this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    // Plain text, so a heading containing markup-like characters such as "<b>" is shown as typed.
    m_heading->setTextFormat(Qt::PlainText);
    // The Ignored width lets a long heading be cut instead of widening the pane; the tooltip set
    // in setEntry shows it whole.
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_list = new ReportList(this);
    m_rows = new DetailRowsModel(columns, this);
    // Every column but the last gets a width of 100: three columns give {100, 100}.
    m_list->setModelWithWidths(m_rows, QList<int>(columns.size() - 1, 100));
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
}

void EntryPane::setEntry(const QString &heading, std::vector<QStringList> rows)
{
    m_heading->setText(heading);
    m_heading->setToolTip(heading);
    m_rows->setRows(std::move(rows));
}

void EntryPane::clear()
{
    outdateTickets();
    m_heading->clear();
    m_heading->setToolTip(QString());
    m_rows->setRows({});
}

void EntryPane::addButton(QPushButton *button)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    // The constructor's QVBoxLayout is the pane's layout, so the cast holds; each button gets its
    // own right-aligned row below the list.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

QString EntryPane::selectedText(int column) const
{
    return m_rows->text(m_list->selectedRow(), column);
}

PagePane::PagePane(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_title = readOnlyBox(this, true);
    m_description = readOnlyBox(this, true);
    m_h1 = readOnlyBox(this, false);
    m_h2 = readOnlyBox(this, false);
    m_titleLength = addCaptionRow(grid, 0, "Title:", LengthText({}), this);
    grid->addWidget(m_title, 1, 0, 1, 2);
    m_descriptionLength = addCaptionRow(grid, 2, "META Description:", LengthText({}), this);
    grid->addWidget(m_description, 3, 0, 1, 2);
    m_h1Count = addCaptionRow(grid, 4, "H1 Tags:", QStringLiteral("0"), this);
    grid->addWidget(m_h1, 5, 0, 1, 2);
    m_h2Count = addCaptionRow(grid, 6, "H2 Tags:", QStringLiteral("0"), this);
    grid->addWidget(m_h2, 7, 0, 1, 2);
    for (int row : {1, 3, 5, 7})
        grid->setRowStretch(row, 1);
}

void PagePane::showPage(const PageDetails &page)
{
    m_title->setPlainText(page.title);
    m_titleLength->setText(LengthText(page.title));
    m_description->setPlainText(page.description);
    m_descriptionLength->setText(LengthText(page.description));
    m_h1->setPlainText(page.h1.join(u'\n'));
    m_h1Count->setText(QString::number(page.h1.size()));
    m_h2->setPlainText(page.h2.join(u'\n'));
    m_h2Count->setText(QString::number(page.h2.size()));
}

void PagePane::clear()
{
    outdateTickets();
    // A default PageDetails gives empty boxes, "Length: 0" for both texts and counts of 0.
    showPage(PageDetails());
}

} // namespace pw
