#pragma once

#include "model/not_crawled_row.h"
#include "models/row_key_provider.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace pw
{

// "Not Crawled": the URLs the crawl found and left out, with the reason, its rule, how many
// links led there and the page of the first. Each refresh replaces the rows whole; they are
// shared so that a sort on the pool keeps reading the rows it started on.
class NotCrawledModel : public QAbstractTableModel, public RowKeyProvider
{
    Q_OBJECT

  public:
    explicit NotCrawledModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    std::shared_ptr<const RowKeySource> rowKeys() const override;

    void setRows(std::vector<NotCrawledRow> rows);
    const std::vector<NotCrawledRow> &rows() const { return *m_rows; }

  private:
    std::shared_ptr<const std::vector<NotCrawledRow>> m_rows =
        std::make_shared<const std::vector<NotCrawledRow>>();
};

} // namespace pw
