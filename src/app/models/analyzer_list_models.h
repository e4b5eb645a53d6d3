#pragma once

#include "analyze/image_scan.h"
#include "analyze/meta_tag_scan.h"

#include <QAbstractTableModel>
#include <vector>

namespace pw
{

// The analyzer's two report lists. Each takes a whole scan result at once, so a page with
// thousands of images is one model reset, not thousands of row inserts.
class ImageListModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ImageRow> rows);
    const std::vector<ImageRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<ImageRow> m_rows;
};

class MetaTagListModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<MetaTagRow> rows);
    const std::vector<MetaTagRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<MetaTagRow> m_rows;
};

} // namespace pw
