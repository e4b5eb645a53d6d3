#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace pw
{

// The rows of a detail pane or an info window: plain texts under fixed column titles. Each
// look-up replaces the rows whole; the model holds its own copy.
class DetailRowsModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    // Column titles in English; shown translated.
    explicit DetailRowsModel(const QStringList &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Returns the rows replaced, for a caller that frees a long list elsewhere.
    std::vector<QStringList> setRows(std::vector<QStringList> rows);
    const std::vector<QStringList> &rows() const { return m_rows; }
    // The text of a cell, or empty outside the rows.
    QString text(int row, int column) const;

  private:
    QStringList m_columns;
    std::vector<QStringList> m_rows;
};

} // namespace pw
