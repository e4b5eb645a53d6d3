/*
 * Holds the summary rows in a fixed array of eight and shows them as key and value columns, with
 * keys translated each time they are read. setValues rebuilds the rows from new values.
 */
#include "models/summary_model.h"

#include "models/search_role.h"
#include "result_icons.h"
#include "translation/translation.h"

namespace pw
{

// Rows start from default SummaryValues, so the list is full before any refresh.
SummaryModel::SummaryModel(QObject *parent)
    : QAbstractTableModel(parent), m_rows(SummaryRows(SummaryValues()))
{
}

int SummaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SummaryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SummaryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SummaryRow &row = m_rows[size_t(index.row())];
    if (role == Qt::DecorationRole && index.column() == 0)
        return ResultIcon(QStringLiteral("arrow"));
    if (role == kSearchTextRole)
        return TranslateText(row.key);
    if (role != Qt::DisplayRole)
        return {};
    return index.column() == 0 ? TranslateText(row.key) : row.value;
}

void SummaryModel::setValues(const SummaryValues &values)
{
    m_rows = SummaryRows(values);
    // The row count never changes, so a dataChanged over every cell of both columns replaces a
    // reset.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

std::vector<SummaryRow> SummaryModel::shownRows() const
{
    std::vector<SummaryRow> rows;
    for (const SummaryRow &row : m_rows)
        rows.push_back({TranslateText(row.key), row.value});
    return rows;
}

} // namespace pw
