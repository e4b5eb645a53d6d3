/*
 * A proxy that shows a source model's rows in a sorted and filtered order, kept as a vector of
 * source row numbers. With no order in force it passes rows straight through and forwards inserts
 * and changes; once ordered, it merges source inserts and changes into m_order. Lists up to
 * m_syncLimit rows are ordered at once on the GUI thread, and larger ones go to a BackgroundJob; a
 * generation counter and a shared cancel flag make stale results be dropped. applyOrder installs
 * each order and moves persistent indices so that the selection follows its records.
 */
#include "models/ordered_rows_model.h"

#include "models/row_key_provider.h"
#include "results/row_keys.h"

#include <QStringList>
#include <algorithm>

namespace pw
{

namespace
{

// A sort of a few thousand rows takes a few milliseconds: done at once, it saves the view a
// round trip through the pool.
constexpr qsizetype kSynchronousRows = 5000;
// Rows added or changed at once that are filtered on the GUI thread; more wait for the pool.
constexpr int kRowsFilteredAtOnce = 20000;
// The shortest pause between two sorts of a list that keeps growing.
constexpr qint64 kMinimumPauseMs = 500;

} // namespace

OrderedRowsModel::OrderedRowsModel(QAbstractItemModel *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_syncLimit(kSynchronousRows)
{
    // orderSoon arms this timer for the rest of the pause, and its timeout starts a sort.
    m_waiting.setSingleShot(true);
    connect(&m_waiting, &QTimer::timeout, this, &OrderedRowsModel::startOrdering);
    connectSource();
}

OrderedRowsModel::~OrderedRowsModel()
{
    // The flag lets a running ComputeRowOrder stop early, and it is set before the job is waited
    // on.
    if (m_cancel)
        m_cancel->store(true);
    m_job.cancelAndWait();
}

void OrderedRowsModel::connectSource()
{
    QAbstractItemModel *s = m_source;
    connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) {
                // In pass-through mode view rows equal source rows, so the insert is mirrored with
                // the same numbers. When ordered, nothing begins here, and listRowsAdded deals
                // with the rows after they are in.
                if (!m_ordered)
                    beginInsertRows(QModelIndex(), first, last);
            });
    connect(s, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                if (!m_ordered)
                    endInsertRows();
                else
                    listRowsAdded(first, last);
            });
    connect(s, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                   const QList<int> &roles) {
                if (!m_ordered) {
                    Q_EMIT dataChanged(index(topLeft.row(), topLeft.column()),
                                       index(bottomRight.row(), bottomRight.column()), roles);
                    return;
                }
                // When ordered, a change can move rows in or out of the filter or to a new place
                // in the sort. The order is updated first, then every cell is marked changed,
                // because the view rows of the changed source rows are not worked out.
                listRowsChanged(topLeft.row(), bottomRight.row());
                if (rowCount() > 0)
                    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                                       roles);
            });
    connect(s, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);

    // A reset keeps the order shown for the rows still there until the new one is ready (the
    // link list is rebuilt at every refresh, mostly the same); rows removed or moved renumber
    // the list, so the order is made afresh.
    auto begin = [this] { beginResetModel(); };
    // Runs after the source's reset, removal, move or layout change, when row numbers may name
    // other records. It bumps the generation and sets the cancel flag to stop any running sort. It
    // then picks a mapping: none for identity, a fresh one at once for a small list, the old order
    // trimmed after a plain reset, or pass-through until the background sort ends.
    auto finish = [this](bool keepOrder) {
        ++m_specGeneration;
        if (m_cancel)
            m_cancel->store(true);
        m_waiting.stop();
        m_again = false;
        const qsizetype rows = sourceRows();
        if (m_spec.identity()) {
            m_ordered = false;
            m_order.clear();
        } else if (rows <= m_syncLimit) {
            m_order = ComputeRowOrder(*keys(), m_spec, rows);
            m_ordered = true;
        } else if (m_ordered && keepOrder) {
            // Example: with 100 source rows after a reset, entries of 100 and above are dropped
            // and the rest keep their places. Rows new to the list appear only once the background
            // sort ends.
            std::erase_if(m_order, [rows](qint32 row) { return row >= rows; });
        } else {
            m_ordered = false;
            m_order.clear();
        }
        endResetModel();
        // A small list was ordered above, so only the signal is sent; a large one starts the
        // background sort.
        if (!m_spec.identity() && rows > m_syncLimit)
            startOrdering();
        else if (!m_spec.identity())
            Q_EMIT orderApplied();
    };
    connect(s, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(s, &QAbstractItemModel::modelReset, this, [finish] { finish(true); });
    connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(s, &QAbstractItemModel::rowsRemoved, this, [finish] { finish(false); });
    connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
    connect(s, &QAbstractItemModel::rowsMoved, this, [finish] { finish(false); });
    connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(s, &QAbstractItemModel::layoutChanged, this, [finish] { finish(false); });
}

int OrderedRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // m_order holds only rows that pass the filter, so an ordered view can be shorter than its
    // source.
    return m_ordered ? int(m_order.size()) : m_source->rowCount();
}

int OrderedRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

QVariant OrderedRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = sourceRow(index.row());
    if (row < 0)
        return {};
    return m_source->data(m_source->index(row, index.column()), role);
}

QVariant OrderedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source->headerData(section, orientation, role);
}

int OrderedRowsModel::sourceRow(int viewRow) const
{
    if (viewRow < 0)
        return -1;
    if (!m_ordered)
        return viewRow < m_source->rowCount() ? viewRow : -1;
    return size_t(viewRow) < m_order.size() ? m_order[size_t(viewRow)] : -1;
}

int OrderedRowsModel::viewRow(int sourceRow) const
{
    if (sourceRow < 0)
        return -1;
    if (!m_ordered)
        return sourceRow < m_source->rowCount() ? sourceRow : -1;
    // A linear search over m_order that returns -1 for a row the filter leaves out.
    const auto found = std::find(m_order.begin(), m_order.end(), qint32(sourceRow));
    return found == m_order.end() ? -1 : int(found - m_order.begin());
}

void OrderedRowsModel::setSort(int column, Qt::SortOrder order)
{
    RowOrderSpec spec = m_spec;
    spec.sortColumn = column;
    spec.order = order;
    setSpec(spec);
}

void OrderedRowsModel::clearSort()
{
    RowOrderSpec spec = m_spec;
    spec.sortColumn = -1;
    setSpec(spec);
}

void OrderedRowsModel::setFilter(const RowFilter &filter)
{
    RowOrderSpec spec = m_spec;
    spec.filter = filter;
    setSpec(spec);
}

void OrderedRowsModel::setSpec(const RowOrderSpec &spec)
{
    // An unchanged spec does nothing, so setting the same sort or filter again does not sort
    // again.
    if (spec == m_spec)
        return;
    m_spec = spec;
    // The generation is bumped first, so a background result for the previous spec is ignored when
    // it arrives.
    ++m_specGeneration;
    if (m_cancel)
        m_cancel->store(true);
    m_waiting.stop();
    m_again = false;
    if (m_spec.identity())
        showListOrder();
    else
        startOrdering();
}

std::shared_ptr<const RowKeySource> OrderedRowsModel::keys() const
{
    // A source that provides its own keys skips the fallback below. The fallback reads every
    // cell's display text on the GUI thread into a table.
    if (const auto *provider = dynamic_cast<const RowKeyProvider *>(m_source))
        return provider->rowKeys();
    const int rows = m_source->rowCount();
    const int columns = m_source->columnCount();
    std::vector<QStringList> cells;
    cells.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        QStringList texts;
        for (int column = 0; column < columns; ++column)
            texts.append(m_source->index(row, column).data().toString());
        cells.push_back(std::move(texts));
    }
    return TableRowKeys(std::move(cells), columns);
}

qsizetype OrderedRowsModel::sourceRows() const
{
    return m_source->rowCount();
}

void OrderedRowsModel::startOrdering()
{
    m_waiting.stop();
    const qsizetype limit = sourceRows();
    std::shared_ptr<const RowKeySource> rows = keys();
    // A small list is ordered right away, and the time this takes is kept as the basis for
    // orderSoon's pause.
    if (limit <= m_syncLimit) {
        QElapsedTimer took;
        took.start();
        applyOrder(ComputeRowOrder(*rows, m_spec, limit));
        m_lastOrderingMs = took.elapsed();
        m_sinceOrdered.start();
        return;
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    // The generation is captured now. The callback compares it with the current one and drops its
    // result if a spec change or a source reset happened in between.
    const quint64 generation = m_specGeneration;
    using Result = std::pair<std::vector<qint32>, qint64>;
    m_job = BackgroundJob::run(
        this,
        [rows, spec = m_spec, limit, cancel]() -> Result {
            QElapsedTimer took;
            took.start();
            // The worker uses only what it captured: the key source, a copy of the spec, the row
            // limit and the cancel flag.
            std::vector<qint32> order = ComputeRowOrder(*rows, spec, limit, cancel.get());
            return {std::move(order), took.elapsed()};
        },
        [this, rows, limit, generation](Result result) {
            if (generation != m_specGeneration)
                return; // a newer order was asked for meanwhile
            m_lastOrderingMs = result.second;
            m_sinceOrdered.start();
            std::vector<qint32> order = std::move(result.first);
            // Rows the list gained meanwhile follow at the end until the next sort places them.
            const qsizetype now = sourceRows();
            if (now > limit) {
                // Example: if the sort covered 10,000 rows and the list has grown to 10,300, the
                // rows 10,000 to 10,299 that pass the filter are appended unsorted. With a sort
                // column, m_again then asks for another sort.
                const std::vector<qint32> added = FilteredRows(*rows, m_spec.filter, limit, now);
                order.insert(order.end(), added.begin(), added.end());
                if (m_spec.sortColumn >= 0 && !added.empty())
                    m_again = true;
            } else if (now < limit) {
                std::erase_if(order, [now](qint32 row) { return row >= now; });
            }
            applyOrder(std::move(order));
            if (m_again) {
                m_again = false;
                orderSoon();
            }
        });
}

void OrderedRowsModel::orderSoon()
{
    if (sourceRows() <= m_syncLimit) {
        startOrdering();
        return;
    }
    // While a job is running, the request is only noted. The job's callback sees m_again and calls
    // orderSoon again.
    if (m_job.pending()) {
        m_again = true;
        return;
    }
    if (m_waiting.isActive())
        return;
    // The pause is at least 500 ms, or twice the last sort's time. After a 400 ms sort that ended
    // 300 ms ago, the timer waits 800 − 300 = 500 ms. If there has been no sort yet, waited equals
    // the pause and the timer fires at once.
    const qint64 pause = std::max(kMinimumPauseMs, 2 * m_lastOrderingMs);
    const qint64 waited = m_sinceOrdered.isValid() ? m_sinceOrdered.elapsed() : pause;
    m_waiting.start(int(std::max<qint64>(0, pause - waited)));
}

void OrderedRowsModel::applyOrder(std::vector<qint32> order)
{
    // Rows added at the end, nothing else moved: an insert keeps the view's place and selection
    // at no cost.
    if (m_ordered && order.size() >= m_order.size() &&
        std::equal(m_order.begin(), m_order.end(), order.begin())) {
        if (order.size() > m_order.size()) {
            beginInsertRows(QModelIndex(), int(m_order.size()), int(order.size()) - 1);
            m_order = std::move(order);
            endInsertRows();
        }
        Q_EMIT orderApplied();
        return;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indices (selection, current row) are mapped to source rows before m_order is
    // replaced, since sourceRow reads m_order.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> listRows;
    listRows.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        listRows.push_back(sourceRow(index.row()));
    m_order = std::move(order);
    m_ordered = true;
    // The selection and the current row follow their records: one pass finds them all.
    std::vector<int> shownAt(listRows.size(), -1);
    if (!listRows.empty()) {
        const auto [low, high] = std::minmax_element(listRows.begin(), listRows.end());
        const int lowest = *low;
        const int highest = *high;
        for (size_t at = 0; at < m_order.size(); ++at) {
            const int row = m_order[at];
            // The lowest and highest bounds skip most entries before the inner scan over the
            // persistent rows. A record that is no longer in the order gets an invalid index.
            if (row < lowest || row > highest)
                continue;
            for (size_t k = 0; k < listRows.size(); ++k)
                if (listRows[k] == row)
                    shownAt[k] = int(at);
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k)
        after.append(shownAt[size_t(k)] < 0 ? QModelIndex()
                                            : index(shownAt[size_t(k)], before[k].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Q_EMIT orderApplied();
}

void OrderedRowsModel::showListOrder()
{
    if (!m_ordered) {
        Q_EMIT orderApplied();
        return;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        const int row = sourceRow(index.row());
        after.append(row < 0 ? QModelIndex() : createIndex(row, index.column()));
    }
    m_ordered = false;
    m_order.clear();
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Q_EMIT orderApplied();
}

void OrderedRowsModel::listRowsAdded(int first, int last)
{
    if (sourceRows() <= m_syncLimit) {
        startOrdering();
        return;
    }
    // When 20,001 or more rows arrive at once (last − first ≥ 20000), they are left to a throttled
    // sort. Fewer are filtered here and appended.
    if (last - first >= kRowsFilteredAtOnce) {
        orderSoon();
        return;
    }
    // New rows join the end of the view whatever the sort; with a sort column, orderSoon later
    // moves them into place.
    const std::vector<qint32> added = FilteredRows(*keys(), m_spec.filter, first, last + 1);
    if (!added.empty()) {
        beginInsertRows(QModelIndex(), int(m_order.size()), int(m_order.size() + added.size()) - 1);
        m_order.insert(m_order.end(), added.begin(), added.end());
        endInsertRows();
    }
    if (m_spec.sortColumn >= 0 && !added.empty())
        orderSoon();
}

void OrderedRowsModel::listRowsChanged(int first, int last)
{
    if (sourceRows() <= m_syncLimit) {
        startOrdering();
        return;
    }
    // With a sort column, a changed row can move anywhere, so the whole order is redone later.
    if (m_spec.sortColumn >= 0 || last - first >= kRowsFilteredAtOnce) {
        orderSoon();
        return;
    }
    // Only filtered: the order is the list's, so the changed rows are one stretch of it.
    const auto low = std::lower_bound(m_order.begin(), m_order.end(), qint32(first));
    // Example: order [2, 5, 8, 11] with rows 5 to 9 changed gives the stretch [5, 8]. If the
    // filter now keeps [5, 6], the new order is [2, 5, 6, 11].
    const auto high = std::lower_bound(low, m_order.end(), qint32(last + 1));
    const std::vector<qint32> kept = FilteredRows(*keys(), m_spec.filter, first, last + 1);
    // If the filter result for the stretch is unchanged, the view is left alone and no layout
    // change is sent.
    if (std::equal(low, high, kept.begin(), kept.end()))
        return;
    std::vector<qint32> order(m_order.begin(), low);
    order.insert(order.end(), kept.begin(), kept.end());
    order.insert(order.end(), high, m_order.end());
    applyOrder(std::move(order));
}

} // namespace pw
