/*
 * A five-column table of URLs the crawl left out, kept in a shared immutable vector. setRows
 * replaces that vector inside a model reset and frees the old one off the GUI thread. rowKeys
 * wraps the current vector in NotCrawledKeys, which holds its own reference, so a sort reading it
 * elsewhere is not disturbed by a later setRows. The search role always gives the URL.
 */
#include "models/not_crawled_model.h"

#include "dispose.h"
#include "models/search_role.h"
#include "ui_text.h"

namespace pw
{

namespace
{

enum Column { Url, Reason, Rule, Links, FirstFoundOn, ColumnCount };

// Sort keys over the not-crawled rows. Each row's text is its URL, and its sort key comes from the
// requested column; only Links is numeric.
class NotCrawledKeys final : public RowKeySource
{
  public:
    explicit NotCrawledKeys(std::shared_ptr<const std::vector<NotCrawledRow>> rows)
        : m_rows(std::move(rows))
    {
    }
    qsizetype size() const override { return qsizetype(m_rows->size()); }
    bool numericColumn(int column) const override { return column == Links; }
    void read(qsizetype first, qsizetype last, int sortColumn,
              const std::function<void(qsizetype, const RowKeys &)> &fn) const override
    {
        // One RowKeys is reused for every row. The sort column stays the same for the whole call,
        // so each row overwrites the same field.
        RowKeys keys;
        // The range is clamped to [0, size()). For example, first = -3 and last = 10 over 4 rows
        // visits rows 0 to 3.
        last = std::min(last, size());
        for (qsizetype at = std::max<qsizetype>(first, 0); at < last; ++at) {
            const NotCrawledRow &row = (*m_rows)[size_t(at)];
            keys.text = row.url;
            switch (sortColumn) {
            case Url:
                keys.sortText = row.url;
                break;
            case Reason:
                keys.sortText = row.reason;
                break;
            case Rule:
                keys.sortText = row.rule;
                break;
            case Links:
                // The link count is compared as a number, so 9 sorts before 10.
                keys.sortNumber = double(row.count);
                break;
            case FirstFoundOn:
                keys.sortText = row.source;
                break;
            default:
                break;
            }
            fn(at, keys);
        }
    }

  private:
    std::shared_ptr<const std::vector<NotCrawledRow>> m_rows;
};

} // namespace

NotCrawledModel::NotCrawledModel(QObject *parent) : QAbstractTableModel(parent) {}

int NotCrawledModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows->size());
}

int NotCrawledModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NotCrawledModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const NotCrawledRow &row = (*m_rows)[size_t(index.row())];
    if (role == kSearchTextRole)
        return row.url;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Url:
        return row.url;
    case Reason:
        return row.reason;
    case Rule:
        return row.rule;
    case Links:
        // Links shows its count as text for display only; its tooltip is empty.
        return role == Qt::DisplayRole ? QVariant(QString::number(row.count)) : QVariant();
    case FirstFoundOn:
        return row.source;
    }
    return {};
}

QVariant NotCrawledModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Url:
        return T("URL");
    case Reason:
        return T("Reason");
    case Rule:
        return T("Rule");
    case Links:
        return T("Links");
    case FirstFoundOn:
        return T("First Found On");
    }
    return {};
}

std::shared_ptr<const RowKeySource> NotCrawledModel::rowKeys() const
{
    return std::make_shared<NotCrawledKeys>(m_rows);
}

void NotCrawledModel::setRows(std::vector<NotCrawledRow> rows)
{
    beginResetModel();
    auto old =
        std::exchange(m_rows, std::make_shared<const std::vector<NotCrawledRow>>(std::move(rows)));
    endResetModel();
    DisposeOffThread(std::move(old));
}

} // namespace pw
