/*
 * Presents a vector of redirect chains as a five-column table, one row per chain. setRows swaps in
 * a whole new vector inside a model reset, and data turns each chain's fields into display text,
 * icons, a tooltip and the Find text.
 */
#include "models/redirects_model.h"

#include "dispose.h"
#include "models/search_role.h"
#include "result_icons.h"
#include "ui_text.h"

namespace pw
{

namespace
{

// This order is the column order used by data and headerData; ColumnCount ends it and gives the
// number of columns.
enum Column { StartUrl, Hops, FinalUrl, FinalStatus, Loop, ColumnCount };

} // namespace

RedirectsModel::RedirectsModel(QObject *parent) : QAbstractTableModel(parent) {}

int RedirectsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RedirectsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RedirectsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RedirectChainRow &chain = m_rows[size_t(index.row())];
    // Find gets the start URL whatever column it asks on.
    if (role == kSearchTextRole)
        return chain.startUrl;
    if (role == Qt::DecorationRole) {
        if (index.column() == StartUrl)
            return ResultIcon(QStringLiteral("redirection"));
        if (index.column() == Loop && chain.loop)
            return ResultIcon(QStringLiteral("exclamation"));
        return {};
    }
    // Hovering the start URL shows the chain field as a tooltip.
    if (role == Qt::ToolTipRole && index.column() == StartUrl)
        return chain.chain;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case StartUrl:
        return chain.startUrl;
    case Hops:
        return QString::number(chain.hops);
    case FinalUrl:
        return chain.finalUrl;
    case FinalStatus:
        // A final status of 0 is shown as an empty cell rather than as 0.
        return chain.finalStatus == 0 ? QString() : QString::number(chain.finalStatus);
    case Loop:
        return chain.loop ? T("Yes") : QString();
    }
    return {};
}

QVariant RedirectsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case StartUrl:
        return T("Start URL");
    case Hops:
        return T("Hops");
    case FinalUrl:
        return T("Final URL");
    case FinalStatus:
        return T("Final Status");
    case Loop:
        return T("Loop");
    }
    return {};
}

void RedirectsModel::setRows(std::vector<RedirectChainRow> rows)
{
    beginResetModel();
    // The old rows are swapped out before endResetModel and handed to DisposeOffThread only after
    // it, so the view has already dropped every index into them.
    std::vector<RedirectChainRow> old = std::exchange(m_rows, std::move(rows));
    endResetModel();
    DisposeOffThread(std::move(old));
}

} // namespace pw
