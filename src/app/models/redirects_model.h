#pragma once

#include "model/page_signals.h"

#include <QAbstractTableModel>
#include <vector>

namespace pw
{

// "Redirects": one row per redirect chain of the last refresh: Start URL, Hops, Final URL,
// Final Status, Loop (marked, with the warning image). Each refresh replaces the rows whole.
class RedirectsModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    explicit RedirectsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setRows(std::vector<RedirectChainRow> rows);
    const std::vector<RedirectChainRow> &rows() const { return m_rows; }

  private:
    std::vector<RedirectChainRow> m_rows;
};

} // namespace pw
