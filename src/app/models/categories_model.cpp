/*
 * Shows a borrowed category list as a single-column record list. The display, tooltip and search
 * roles all return the category text, and sorting reads keys built from the same list.
 */
#include "models/categories_model.h"

#include "models/search_role.h"
#include "results/row_keys.h"

namespace pw
{

CategoriesModel::CategoriesModel(const CategoryList &categories, QObject *parent)
    : RecordListModel({QStringLiteral("Category")}, parent), m_categories(categories)
{
}

QVariant CategoriesModel::data(const QModelIndex &index, int role) const
{
    // Rows at or past rowCount(), and any column but the first, give nothing.
    if (!index.isValid() || index.row() >= rowCount() || index.column() != 0)
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != kSearchTextRole)
        return {};
    return m_categories.at(index.row());
}

QString CategoriesModel::searchText(int row) const
{
    return m_categories.at(row);
}

std::shared_ptr<const RowKeySource> CategoriesModel::rowKeys() const
{
    return CategoryRowKeys(m_categories);
}

} // namespace pw
