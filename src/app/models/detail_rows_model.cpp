/*
 * A plain-text table whose column titles are translated once in the constructor. setRows swaps the
 * rows in whole and hands back the ones it replaced. Every cell is read through text(), which
 * returns an empty string for anything outside the rows, including a column past the end of a
 * short row.
 */
#include "models/detail_rows_model.h"

#include "translation/translation.h"

namespace pw
{

DetailRowsModel::DetailRowsModel(const QStringList &columns, QObject *parent)
    : QAbstractTableModel(parent)
{
    // The titles are stored already translated, so headerData returns them as they were at
    // construction.
    for (const QString &column : columns)
        m_columns << TranslateText(column);
}

int DetailRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DetailRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DetailRowsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // No bounds check is needed here, because text() returns an empty string for a row or column
    // out of range, such as (-1, 0) or a column past a short row.
    return text(index.row(), index.column());
}

QVariant DetailRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size())
        return {};
    return m_columns.at(section);
}

std::vector<QStringList> DetailRowsModel::setRows(std::vector<QStringList> rows)
{
    beginResetModel();
    // The new rows move in and the old ones move out between the begin and end of one reset, so a
    // view never reads a mix of the two.
    std::vector<QStringList> old = std::exchange(m_rows, std::move(rows));
    endResetModel();
    return old;
}

QString DetailRowsModel::text(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_rows.size() || column < 0 ||
        column >= m_rows[size_t(row)].size())
        return {};
    return m_rows[size_t(row)].at(column);
}

} // namespace pw
