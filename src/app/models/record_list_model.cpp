/*
 * Keeps the row count a view sees in step with a record list read through sourceSize. Growth is
 * published as one insert from the old count to the new, a shrink or rebuild as a reset, and
 * changed rows as dataChanged over every column, each dropping any cached row texts first.
 */
#include "models/record_list_model.h"

#include "ui_text.h"

#include <limits>

namespace pw
{

namespace
{

// The views count rows in int.
int clampedRows(qsizetype rows)
{
    return int(std::min<qsizetype>(rows, std::numeric_limits<int>::max()));
}

} // namespace

RecordListModel::RecordListModel(QStringList englishHeaders, QObject *parent)
    : QAbstractTableModel(parent), m_headers(std::move(englishHeaders))
{
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : clampedRows(m_rows);
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_headers.size())
        return {};
    return TranslateText(m_headers.at(section));
}

void RecordListModel::syncRowCount()
{
    const qsizetype size = sourceSize();
    if (size == m_rows)
        return;
    if (size < m_rows) {
        resetRows();
        return;
    }
    // With 100 published rows and a size of 150, this inserts rows 100 to 149.
    beginInsertRows(QModelIndex(), clampedRows(m_rows), clampedRows(size) - 1);
    m_rows = size;
    endInsertRows();
}

void RecordListModel::resetRows()
{
    beginResetModel();
    dropCachedRow();
    m_rows = sourceSize();
    endResetModel();
}

void RecordListModel::rowsChanged(qsizetype first, qsizetype last)
{
    dropCachedRow();
    // Rows past the published count are not reported; they arrive with the next sync. An empty or
    // negative range still drops the cache above.
    last = std::min(last, m_rows - 1);
    if (first < 0 || first > last)
        return;
    Q_EMIT dataChanged(index(clampedRows(first), 0), index(clampedRows(last), columnCount() - 1));
}

} // namespace pw
