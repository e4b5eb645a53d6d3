#pragma once

#include "model/result_snapshot.h"

#include <QAbstractTableModel>
#include <array>

namespace pw
{

// The summary list of the "SEO Audit" tab: eight rows of key and value, each with the image
// "arrow"; every value is "0" until the first refresh.
class SummaryModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    explicit SummaryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setValues(const SummaryValues &values);
    // The rows with translated keys, as the report shows them.
    std::vector<SummaryRow> shownRows() const;

  private:
    std::array<SummaryRow, 8> m_rows;
};

} // namespace pw
