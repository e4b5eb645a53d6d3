/*
 * Two flat table models for the analyzer. Each keeps a vector of scan rows that setRows replaces
 * whole inside one model reset, and each answers only the display role on top-level indices.
 * ImageListModel shows three columns (source, alt, title) and MetaTagListModel shows two
 * (attribute, value). Child indices, other roles and rows past the vector all get an empty
 * variant, and both models use fixed English header captions.
 */
#include "analyzer_list_models.h"

namespace pw
{

void ImageListModel::setRows(std::vector<ImageRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ImageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ImageListModel::data(const QModelIndex &index, int role) const
{
    // The row bound catches an index kept from before a reset. Any role other than display gives
    // an empty variant, so these lists have no tooltips or icons.
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const ImageRow &row = m_rows[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return row.src;
    case 1:
        return row.alt;
    case 2:
        return row.title;
    default:
        return {};
    }
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const kCaptions[] = {"Image", "Alt", "Title"};
    return section >= 0 && section < 3 ? QString::fromLatin1(kCaptions[section]) : QVariant();
}

void MetaTagListModel::setRows(std::vector<MetaTagRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int MetaTagListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MetaTagListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant MetaTagListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const MetaTagRow &row = m_rows[size_t(index.row())];
    // Every column other than 0 reads the value, so column 1, the only other one columnCount
    // reports, shows it.
    return index.column() == 0 ? row.attribute : row.value;
}

QVariant MetaTagListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return QStringLiteral("Attribute");
    return section == 1 ? QStringLiteral("Value") : QVariant();
}

} // namespace pw
