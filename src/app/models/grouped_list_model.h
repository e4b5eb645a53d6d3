#pragma once

#include "model/result_snapshot.h"
#include "models/row_key_provider.h"

#include <QAbstractTableModel>
#include <memory>

namespace pw
{

// A grouped list (Titles, Descriptions, Anchors, H1 to H4 Tags): caption and Occurrence, in
// the order of the refresh that produced it. Each refresh replaces the rows whole; the rows are
// shared so that a sort on the pool keeps reading the list it started on.
class GroupedListModel : public QAbstractTableModel, public RowKeyProvider
{
    Q_OBJECT

  public:
    // The caption column's title in English ("Title", "Meta Description", "H1 Tag", ...).
    explicit GroupedListModel(QString captionHeader, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setRows(GroupedList rows);
    const GroupedList &rows() const { return *m_rows; }
    std::shared_ptr<const RowKeySource> rowKeys() const override;

  private:
    QString m_captionHeader;
    std::shared_ptr<const GroupedList> m_rows = std::make_shared<const GroupedList>();
};

} // namespace pw
