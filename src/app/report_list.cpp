#include "report_list.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace pw
{

ReportList::ReportList(QWidget *parent) : QTableView(parent)
{
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setAlternatingRowColors(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setMinimumSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIconSize(QSize(16, 16));
}

void ReportList::setModelWithWidths(QAbstractItemModel *model, const QList<int> &otherWidths)
{
    setModel(model);
    QHeaderView *columns = horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
    m_designWidths = otherWidths;
    m_fitting = true;
    for (int i = 0; i < otherWidths.size(); ++i) {
        columns->setSectionResizeMode(i + 1, QHeaderView::Interactive);
        columns->resizeSection(i + 1, otherWidths.at(i));
    }
    m_fitting = false;
    connect(columns, &QHeaderView::sectionResized, this, [this](int section) {
        if (!m_fitting && section > 0)
            m_userSized = true;
    });
    fitColumns();
}

void ReportList::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void ReportList::fitColumns()
{
    int design = 0;
    for (int i = 0; i < m_designWidths.size(); ++i)
        design += isColumnHidden(i + 1) ? 0 : m_designWidths.at(i);
    if (design <= 0 || m_userSized)
        return;
    const double scale = std::min(1.0, double(viewport()->width()) / 2.0 / double(design));
    m_fitting = true;
    for (int i = 0; i < m_designWidths.size(); ++i)
        setColumnWidth(i + 1, std::max(40, int(m_designWidths.at(i) * scale)));
    m_fitting = false;
}

int ReportList::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void ReportList::selectRow(int row)
{
    QTableView::selectRow(row);
    const QModelIndex index = model()->index(row, 0);
    setCurrentIndex(index);
    scrollTo(index);
    setFocus();
}

} // namespace pw
