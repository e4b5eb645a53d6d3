/*
 * Adapts each kind of result list to RowKeySource, so that ComputeRowOrder and FilteredRows can
 * sort and filter any of them the same way. Each adapter's read walks a row range and fills one
 * RowKeys per row with the filter text, the status and the key of the requested sort column, then
 * hands it to the callback. Its numericColumn tells the sorter whether sortNumber or sortText
 * carries that key. The page, link and category adapters hold references to lists read in place
 * through visit, so those lists must outlive them; the grouped and table adapters share or own
 * their rows.
 */
#include "results/row_keys.h"

#include <limits>

namespace pw
{

namespace
{

// A negative count sorts after every number, the way SortNumber places a non-number cell: -1 gives
// infinity, 12 gives 12.0.
double CountValue(qint64 value)
{
    return value < 0 ? std::numeric_limits<double>::infinity() : double(value);
}

class PageKeys final : public RowKeySource
{
  public:
    PageKeys(const InternalUrlList &pages, std::shared_ptr<const PageSignalColumns> signalColumns)
        : m_pages(pages), m_signals(std::move(signalColumns))
    {
    }
    qsizetype size() const override { return m_pages.size(); }
    // Column 0, the URL, is a text as well; Depth through Word Count and the signal columns after
    // the first three sort by value.
    bool numericColumn(int column) const override
    {
        // The Indexability columns: indexability, reason and canonical are texts.
        return column != 0 &&
               (column < kFirstPageSignalColumn || column > kFirstPageSignalColumn + 2);
    }
    void read(qsizetype first, qsizetype last, int sortColumn,
              const std::function<void(qsizetype, const RowKeys &)> &fn) const override
    {
        // One RowKeys serves every row; for a given sort column each row sets the same field, so a
        // key never carries over from one row to the next.
        RowKeys keys;
        m_pages.visit(first, last, [&](qsizetype row, const TInternalUrl &page) {
            keys.text = page.FPage;
            keys.status = page.FResponse;
            switch (sortColumn) {
            case 0:
                keys.sortText = page.FPage;
                break;
            case 1:
                keys.sortNumber = page.FDeep;
                break;
            case 2:
                keys.sortNumber = SortNumber(page.FLength);
                break;
            case 3:
                keys.sortNumber = SortNumber(page.FResponse);
                break;
            case 4:
                keys.sortNumber = SortNumber(page.FTime);
                break;
            case 5:
                keys.sortNumber = CountValue(page.FWords);
                break;
            default:
                // Columns past Word Count are the signal columns, read from the texts of the last
                // refresh.
                signalKey(page.FPage, sortColumn, &keys);
                break;
            }
            fn(row, keys);
        });
    }

  private:
    void signalKey(const QString &url, int column, RowKeys *keys) const
    {
        // A column below the signal columns, or no signal texts at all, leaves the sort keys at
        // their defaults, so every row ties and keeps list order.
        const int at = column - kFirstPageSignalColumn;
        if (at < 0 || !m_signals)
            return;
        // A page missing from the map, or with fewer texts than the column needs, gets
        // NoSignalText(); in a number column SortNumber then puts any non-number text after every
        // number.
        const QString text = m_signals->value(url).value(at, NoSignalText());
        if (numericColumn(column))
            keys->sortNumber = SortNumber(text);
        else
            keys->sortText = text;
    }

    // A reference, so the list must outlive this source; the shared signal texts stay alive as
    // long as it does.
    const InternalUrlList &m_pages;
    std::shared_ptr<const PageSignalColumns> m_signals;
};

class LinkKeys final : public RowKeySource
{
  public:
    explicit LinkKeys(const FoundLinkList &links) : m_links(links) {}
    qsizetype size() const override { return m_links.size(); }
    // Occurrence and Status Code are numbers; Link and Type are texts.
    bool numericColumn(int column) const override { return column >= 2; }
    void read(qsizetype first, qsizetype last, int sortColumn,
              const std::function<void(qsizetype, const RowKeys &)> &fn) const override
    {
        RowKeys keys;
        m_links.visit(first, last, [&](qsizetype row, const TFoundlinks &link) {
            keys.text = link.FPage;
            keys.status = link.FResponse;
            switch (sortColumn) {
            case 0:
                keys.sortText = link.FPage;
                break;
            case 1:
                keys.sortText = link.FType;
                break;
            case 2:
                keys.sortNumber = SortNumber(link.FCount);
                break;
            case 3:
                keys.sortNumber = SortNumber(link.FResponse);
                break;
            // Other columns set no sort key, so their rows tie and keep list order.
            default:
                break;
            }
            fn(row, keys);
        });
    }

  private:
    const FoundLinkList &m_links;
};

class CategoryKeys final : public RowKeySource
{
  public:
    explicit CategoryKeys(const CategoryList &categories) : m_categories(categories) {}
    qsizetype size() const override { return m_categories.size(); }
    bool numericColumn(int) const override { return false; }
    // The sort column is ignored: the folder is both the filter text and the sort key. The status
    // stays empty, so any status filter other than Any drops every category.
    void read(qsizetype first, qsizetype last, int,
              const std::function<void(qsizetype, const RowKeys &)> &fn) const override
    {
        RowKeys keys;
        m_categories.visit(first, last, [&](qsizetype row, const QString &category) {
            keys.text = category;
            keys.sortText = category;
            fn(row, keys);
        });
    }

  private:
    const CategoryList &m_categories;
};

class GroupedKeys final : public RowKeySource
{
  public:
    explicit GroupedKeys(std::shared_ptr<const GroupedList> rows) : m_rows(std::move(rows)) {}
    qsizetype size() const override { return qsizetype(m_rows->size()); }
    bool numericColumn(int column) const override { return column == 1; }
    void read(qsizetype first, qsizetype last, int sortColumn,
              const std::function<void(qsizetype, const RowKeys &)> &fn) const override
    {
        RowKeys keys;
        // The range is clamped to the rows that exist, as read promises: [-5, 1000) on ten rows
        // reads rows 0 to 9.
        last = std::min(last, size());
        for (qsizetype row = std::max<qsizetype>(first, 0); row < last; ++row) {
            const GroupedEntry &entry = (*m_rows)[size_t(row)];
            // No status is set here either, so a status filter other than Any drops every grouped
            // row.
            keys.text = entry.caption;
            if (sortColumn == 0)
                keys.sortText = entry.caption;
            else if (sortColumn == 1)
                keys.sortNumber = SortNumber(entry.occurrence);
            fn(row, keys);
        }
    }

  private:
    std::shared_ptr<const GroupedList> m_rows;
};

class TableKeys final : public RowKeySource
{
  public:
    TableKeys(std::vector<QStringList> rows, int columns) : m_rows(std::move(rows))
    {
        // A column counts as numeric only when it has at least one filled cell and every filled
        // cell parses as a number; the scan stops at the first cell that does not. Cells "3", "",
        // "12" make a number column; "3", "n/a" make a text column; an all-empty column is text.
        for (int column = 0; column < columns; ++column) {
            bool numeric = false;
            for (const QStringList &row : m_rows) {
                const QString cell = row.value(column);
                if (cell.isEmpty())
                    continue;
                bool number = false;
                cell.toDouble(&number);
                numeric = number;
                if (!number)
                    break;
            }
            m_numeric.push_back(numeric);
        }
    }
    qsizetype size() const override { return qsizetype(m_rows.size()); }
    bool numericColumn(int column) const override
    {
        // A column outside those scanned in the constructor counts as text.
        return column >= 0 && size_t(column) < m_numeric.size() && m_numeric[size_t(column)];
    }
    void read(qsizetype first, qsizetype last, int sortColumn,
              const std::function<void(qsizetype, const RowKeys &)> &fn) const override
    {
        RowKeys keys;
        const bool numeric = numericColumn(sortColumn);
        last = std::min(last, size());
        for (qsizetype row = std::max<qsizetype>(first, 0); row < last; ++row) {
            const QStringList &cells = m_rows[size_t(row)];
            // The first cell is what the filter's text is looked for in; a table row has no
            // status.
            keys.text = cells.value(0);
            // With sortColumn -1 no sort key is set.
            if (sortColumn >= 0) {
                if (numeric)
                    keys.sortNumber = SortNumber(cells.value(sortColumn));
                else
                    keys.sortText = cells.value(sortColumn);
            }
            fn(row, keys);
        }
    }

  private:
    std::vector<QStringList> m_rows;
    std::vector<bool> m_numeric;
};

} // namespace

// Without signal texts the Indexability columns get no keys and do not reorder the rows.
std::shared_ptr<const RowKeySource>
PageRowKeys(const InternalUrlList &pages, std::shared_ptr<const PageSignalColumns> signalColumns)
{
    return std::make_shared<PageKeys>(pages, std::move(signalColumns));
}

std::shared_ptr<const RowKeySource> LinkRowKeys(const FoundLinkList &links)
{
    return std::make_shared<LinkKeys>(links);
}

std::shared_ptr<const RowKeySource> CategoryRowKeys(const CategoryList &categories)
{
    return std::make_shared<CategoryKeys>(categories);
}

std::shared_ptr<const RowKeySource> GroupedRowKeys(std::shared_ptr<const GroupedList> rows)
{
    return std::make_shared<GroupedKeys>(std::move(rows));
}

std::shared_ptr<const RowKeySource> TableRowKeys(std::vector<QStringList> rows, int columns)
{
    return std::make_shared<TableKeys>(std::move(rows), columns);
}

} // namespace pw
