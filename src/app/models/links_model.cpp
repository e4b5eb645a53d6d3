/*
 * Shows the found-link list as four columns, formatted from each record by LinkRow. The last
 * formatted row is cached so that the calls for one painted row share one conversion. The list is
 * held by reference and read at paint time. Search uses the record's FPage, and sorting uses
 * LinkRowKeys over the same list.
 */
#include "models/links_model.h"

#include "models/search_role.h"
#include "results/row_keys.h"
#include "result_icons.h"

namespace pw
{

namespace
{

enum Column { Link, Type, Occurrence, StatusCode };

} // namespace

LinksModel::LinksModel(const FoundLinkList &links, QObject *parent)
    : RecordListModel({QStringLiteral("Link"), QStringLiteral("Type"), QStringLiteral("Occurrence"),
                       QStringLiteral("Status Code")},
                      parent),
      m_links(links)
{
}

const LinkRowTexts &LinksModel::rowTexts(int row) const
{
    if (row != m_cachedRow) {
        // The cache holds one row. dropCachedRow sets m_cachedRow to -1, so the next call
        // reformats even the same row.
        m_cached = LinkRow(m_links.at(row));
        m_cachedRow = row;
    }
    return m_cached;
}

QVariant LinksModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == kSearchTextRole)
        return searchText(index.row());
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::ToolTipRole)
        return {};
    const LinkRowTexts &row = rowTexts(index.row());
    if (role == Qt::DecorationRole) {
        // The link column always shows its row image; the status column shows an image only when
        // the record names one.
        if (index.column() == Link)
            return ResultIcon(row.rowImage);
        if (index.column() == StatusCode && !row.statusImage.isEmpty())
            return ResultIcon(row.statusImage);
        return {};
    }
    switch (index.column()) {
    case Link:
        return row.link;
    case Type:
        // Only the link column has a tooltip; the other three give text for display only.
        return role == Qt::DisplayRole ? QVariant(row.type) : QVariant();
    case Occurrence:
        return role == Qt::DisplayRole ? QVariant(row.count) : QVariant();
    case StatusCode:
        return role == Qt::DisplayRole ? QVariant(row.status) : QVariant();
    }
    return {};
}

QString LinksModel::searchText(int row) const
{
    return m_links.at(row).FPage;
}

std::shared_ptr<const RowKeySource> LinksModel::rowKeys() const
{
    return LinkRowKeys(m_links);
}

} // namespace pw
