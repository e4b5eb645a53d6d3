/*
 * Declares the single-column category model. It reads a CategoryList held by reference, so that
 * list must outlive the model, and sourceSize reports the list's size to the base class.
 */
#pragma once

#include "model/records.h"
#include "models/record_list_model.h"

namespace pw
{

// "Categories": the distinct first folders, in order of first appearance.
class CategoriesModel : public RecordListModel
{
    Q_OBJECT

  public:
    CategoriesModel(const CategoryList &categories, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QString searchText(int row) const override;
    std::shared_ptr<const RowKeySource> rowKeys() const override;

  protected:
    qsizetype sourceSize() const override { return m_categories.size(); }

  private:
    const CategoryList &m_categories;
};

} // namespace pw
