/*
 * Shows a list model through an OrderedRowsModel that sorts and filters its rows, with
 * fixed-height rows and column widths kept from design values. setModelWithWidths must come first;
 * before it, the filter, sort and row look-ups do nothing or return nothing. The first column
 * stretches with the view. The others are scaled by fitColumns on every resize, widened once to
 * their content when rows first arrive, and left alone once the user drags one.
 */
#include "report_list.h"

#include "models/ordered_rows_model.h"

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
    // Rows are six pixels taller than a text line, and the Fixed mode keeps every row at that
    // height.
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setMinimumSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIconSize(QSize(16, 16));
}

void ReportList::setModelWithWidths(QAbstractItemModel *model, const QList<int> &otherWidths)
{
    // The view shows the ordering proxy, so shown rows differ from list rows once they are sorted
    // or filtered.
    m_order = new OrderedRowsModel(model, this);
    setModel(m_order);
    QHeaderView *columns = horizontalHeader();
    columns->setSectionsClickable(m_sortable);
    columns->setSortIndicatorShown(false);
    connect(columns, &QHeaderView::sectionClicked, this, &ReportList::headerClicked);
    // Sizes only once: sizeColumnsToContent sets m_sizedToContent, so later inserts, resets and
    // re-sorts pass through without measuring.
    auto sizeOnFirstRows = [this] {
        if (!m_sizedToContent && m_order->rowCount() > 0)
            sizeColumnsToContent();
    };
    connect(m_order, &QAbstractItemModel::rowsInserted, this, sizeOnFirstRows);
    connect(m_order, &QAbstractItemModel::modelReset, this, sizeOnFirstRows);
    connect(m_order, &QAbstractItemModel::layoutChanged, this, sizeOnFirstRows);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
    m_designWidths = otherWidths;
    // m_fitting marks these resizes as the program's, so the handler below does not take them for
    // the user's.
    m_fitting = true;
    for (int i = 0; i < otherWidths.size(); ++i) {
        columns->setSectionResizeMode(i + 1, QHeaderView::Interactive);
        columns->resizeSection(i + 1, otherWidths.at(i));
    }
    m_fitting = false;
    connect(columns, &QHeaderView::sectionResized, this, [this](int section) {
        // Column 0 stretches with the view, so its resizes are not counted as the user's.
        if (!m_fitting && section > 0)
            m_userSized = true;
    });
    fitColumns();
}

void ReportList::sizeColumnsToContent()
{
    m_sizedToContent = true;
    if (m_userSized)
        return;
    // Content wider than this is cut and shown whole in its tooltip.
    constexpr int kWidest = 320;
    constexpr int kMeasuredRows = 40;
    QHeaderView *columns = horizontalHeader();
    for (int i = 0; i < m_designWidths.size(); ++i) {
        const int section = i + 1;
        // The first rows only: QTableView::sizeHintForColumn measures every row of a list
        // that is not on screen, and most lists fill while another tab is shown.
        int content = columns->sectionSizeHint(section);
        for (int row = 0; row < std::min(m_order->rowCount(), kMeasuredRows); ++row)
            content = std::max(content, sizeHintForIndex(m_order->index(row, section)).width());
        // Widths only grow. With a design width of 100, content of 250 gives 250, content of 500
        // is capped at 320, and content of 60 keeps 100.
        m_designWidths[i] = std::max(m_designWidths[i], std::min(content, kWidest));
    }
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
    // There is nothing to scale when no column after the first is shown, or after the user has
    // resized a column.
    if (design <= 0 || m_userSized)
        return;
    // Example: a 600 pixel viewport and a design total of 500 give a scale of 0.6, so a 200 pixel
    // column becomes 120. At 1200 pixels the scale stops at 1.0 and the design widths return. No
    // column goes below 40 pixels.
    const double scale = std::min(1.0, double(viewport()->width()) / 2.0 / double(design));
    m_fitting = true;
    for (int i = 0; i < m_designWidths.size(); ++i)
        setColumnWidth(i + 1, std::max(40, int(m_designWidths.at(i) * scale)));
    m_fitting = false;
}

QAbstractItemModel *ReportList::listModel() const
{
    return m_order ? m_order->sourceModel() : nullptr;
}

void ReportList::setSortable(bool sortable)
{
    m_sortable = sortable;
    horizontalHeader()->setSectionsClickable(sortable);
    if (!sortable && m_order) {
        horizontalHeader()->setSortIndicatorShown(false);
        m_order->clearSort();
    }
}

void ReportList::setFilter(const RowFilter &filter)
{
    if (m_order)
        m_order->setFilter(filter);
}

void ReportList::headerClicked(int section)
{
    if (!m_sortable || !m_order)
        return;
    QHeaderView *columns = horizontalHeader();
    const RowOrderSpec &now = m_order->spec();
    // A click on a new column sorts it ascending. A second click on the same column sorts
    // descending, and a third clears the sort and hides the indicator.
    if (now.sortColumn != section) {
        m_order->setSort(section, Qt::AscendingOrder);
    } else if (now.order == Qt::AscendingOrder) {
        m_order->setSort(section, Qt::DescendingOrder);
    } else {
        m_order->clearSort();
        columns->setSortIndicatorShown(false);
        return;
    }
    columns->setSortIndicator(section, m_order->spec().order);
    columns->setSortIndicatorShown(true);
}

int ReportList::selectedViewRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

int ReportList::selectedRow() const
{
    const int shown = selectedViewRow();
    // Maps the shown row to its list model row through the proxy; -1 passes through unchanged.
    return shown < 0 || !m_order ? shown : m_order->sourceRow(shown);
}

QModelIndex ReportList::viewIndex(int listRow) const
{
    if (!m_order)
        return {};
    const int shown = m_order->viewRow(listRow);
    // viewRow gives a negative row for a list row that the filter hides.
    return shown < 0 ? QModelIndex() : m_order->index(shown, 0);
}

void ReportList::selectRow(int row)
{
    // The current index moves too, so keyboard moves continue from this row.
    QTableView::selectRow(row);
    const QModelIndex index = model()->index(row, 0);
    setCurrentIndex(index);
    scrollTo(index);
    setFocus();
}

} // namespace pw
