#pragma once

#include "results/row_order.h"
#include "threads/background_job.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

namespace pw
{

// The rows of a list model as the user wants to see them: filtered and sorted by a column, or
// in the list's own order. Between the list and its view; the list's row numbers stay those of
// the records, the view's are positions in this order.
//
// Small lists are ordered at once. A long list is ordered on the background pool and the view
// keeps the previous order until the new one is ready, so the GUI thread only ever copies row
// numbers. While a crawl adds rows, those that pass the filter are added at the end at once; a
// sorted list is re-sorted in the background at most every half second (longer when sorting
// takes longer), keeping the selection.
class OrderedRowsModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    explicit OrderedRowsModel(QAbstractItemModel *source, QObject *parent = nullptr);
    ~OrderedRowsModel() override;

    QAbstractItemModel *sourceModel() const { return m_source; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setSort(int column, Qt::SortOrder order);
    void clearSort();
    void setFilter(const RowFilter &filter);
    const RowOrderSpec &spec() const { return m_spec; }

    // The list's row shown at a view row, or -1.
    int sourceRow(int viewRow) const;
    // The view row that shows a list row, or -1 when it is filtered out.
    int viewRow(int sourceRow) const;
    // Whether the order asked for is still being computed.
    bool ordering() const { return m_job.pending() || m_waiting.isActive(); }
    // Lists up to this many rows are ordered on the GUI thread (tests lower it).
    void setSynchronousLimit(qsizetype rows) { m_syncLimit = rows; }

  Q_SIGNALS:
    // A new order is shown.
    void orderApplied();

  private:
    void setSpec(const RowOrderSpec &spec);
    std::shared_ptr<const RowKeySource> keys() const;
    qsizetype sourceRows() const;
    // Orders now: on the GUI thread for a small list, else on the pool.
    void startOrdering();
    // Orders again after a pause, unless ordering is under way (then once it ends).
    void orderSoon();
    void applyOrder(std::vector<qint32> order);
    void showListOrder();
    // Rows the list added or changed, while an order is shown.
    void listRowsAdded(int first, int last);
    void listRowsChanged(int first, int last);
    void connectSource();

    QAbstractItemModel *m_source;
    RowOrderSpec m_spec;
    bool m_ordered = false; // whether m_order is what the view shows
    std::vector<qint32> m_order;
    qsizetype m_syncLimit = 20000;

    BackgroundJob m_job;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    quint64 m_specGeneration = 0;
    bool m_again = false; // the list changed while ordering
    QTimer m_waiting;
    QElapsedTimer m_sinceOrdered;
    qint64 m_lastOrderingMs = 0;
};

} // namespace pw
