#include "detail_panes.h"

#include "ui_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw
{

namespace
{

QPlainTextEdit *readOnlyBox(QWidget *parent, bool wrap)
{
    auto *box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    return box;
}

// A caption with a right-aligned count beside it.
void addCaptionRow(QGridLayout *grid, int row, const char *caption, const QString &count,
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
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList shown;
    for (const QString &column : columns)
        shown.append(TranslateText(column));
    m_list->setHeaderLabels(shown);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int i = 1; i < columns.size(); ++i)
        m_list->header()->resizeSection(i, 100);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
}

void EntryPane::clear()
{
    m_heading->clear();
    m_list->clear();
}

void EntryPane::addButton(QPushButton *button)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

PagePane::PagePane(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString noLength = T("Length: ") + QStringLiteral("0");
    m_title = readOnlyBox(this, true);
    m_description = readOnlyBox(this, true);
    m_h1 = readOnlyBox(this, false);
    m_h2 = readOnlyBox(this, false);
    addCaptionRow(grid, 0, "Title:", noLength, this);
    grid->addWidget(m_title, 1, 0, 1, 2);
    addCaptionRow(grid, 2, "META Description:", noLength, this);
    grid->addWidget(m_description, 3, 0, 1, 2);
    addCaptionRow(grid, 4, "H1 Tags:", QStringLiteral("0"), this);
    grid->addWidget(m_h1, 5, 0, 1, 2);
    addCaptionRow(grid, 6, "H2 Tags:", QStringLiteral("0"), this);
    grid->addWidget(m_h2, 7, 0, 1, 2);
    for (int row : {1, 3, 5, 7})
        grid->setRowStretch(row, 1);
}

void PagePane::clear()
{
    for (QPlainTextEdit *box : {m_title, m_description, m_h1, m_h2})
        box->clear();
}

} // namespace pw
