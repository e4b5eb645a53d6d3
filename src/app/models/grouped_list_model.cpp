/*
 * A two-column table of caption and occurrence over a shared, immutable GroupedList. setRows
 * installs a new list inside a model reset and passes the old one to DisposeOffThread. rowKeys
 * hands out the current shared pointer, so a sort already running keeps reading the list it
 * started with.
 */
#include "models/grouped_list_model.h"

#include "dispose.h"
#include "models/search_role.h"
#include "results/row_keys.h"
#include "ui_text.h"

namespace pw
{

GroupedListModel::GroupedListModel(QString captionHeader, QObject *parent)
    : QAbstractTableModel(parent), m_captionHeader(std::move(captionHeader))
{
}

int GroupedListModel::rowCount(const QModelIndex &parent) const
{
    // m_rows is never null: it starts as an empty list, and setRows always installs a new one.
    return parent.isValid() ? 0 : int(m_rows->size());
}

int GroupedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant GroupedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const GroupedEntry &entry = (*m_rows)[size_t(index.row())];
    // The search role returns the caption for any column and is checked before the display and
    // tooltip filter below.
    if (role == kSearchTextRole)
        return entry.caption;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (index.column() == 0)
        return entry.caption;
    // Column 1 shows the occurrence as display text only; its tooltip is empty.
    return role == Qt::DisplayRole ? QVariant(entry.occurrence) : QVariant();
}

QVariant GroupedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return TranslateText(m_captionHeader);
    if (section == 1)
        return T("Occurrence");
    return {};
}

void GroupedListModel::setRows(GroupedList rows)
{
    beginResetModel();
    std::shared_ptr<const GroupedList> old =
        std::exchange(m_rows, std::make_shared<const GroupedList>(std::move(rows)));
    endResetModel();
    DisposeOffThread(std::move(old));
}

std::shared_ptr<const RowKeySource> GroupedListModel::rowKeys() const
{
    return GroupedRowKeys(m_rows);
}

} // namespace pw
