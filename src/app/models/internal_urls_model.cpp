/*
 * Shows the crawled page list as a table with two kinds of columns. The per-record columns are
 * formatted from each page; the signal columns come from a per-URL hash of texts. rowTexts formats
 * one record and caches it, so the many data() calls for one painted row share a single
 * conversion, and dropCachedRow clears that cache. setSignalColumns swaps the hash, frees the old
 * one off the GUI thread and marks the signal columns changed.
 */
#include "models/internal_urls_model.h"

#include "dispose.h"
#include "models/search_role.h"
#include "result_icons.h"
#include "results/row_keys.h"

namespace pw
{

namespace
{

// These are the indices of the columns read from the page record. Any other column index goes to
// the signal lookup below.
enum Column { Url, Depth, UrlLength, StatusCode, LoadTime, WordCount };

} // namespace

InternalUrlsModel::InternalUrlsModel(const InternalUrlList &pages, QObject *parent)
    : RecordListModel({QStringLiteral("URL"), QStringLiteral("Depth"), QStringLiteral("URL Length"),
                       QStringLiteral("Status Code"), QStringLiteral("Load Time (sec)"),
                       QStringLiteral("Word Count"), QStringLiteral("Indexability"),
                       QStringLiteral("Indexability Reason"), QStringLiteral("Canonical"),
                       QStringLiteral("Response (ms)"), QStringLiteral("Size (bytes)"),
                       QStringLiteral("Inlinks"), QStringLiteral("Redirect Hops")},
                      parent),
      m_pages(pages)
{
}

const InternalUrlRowTexts &InternalUrlsModel::rowTexts(int row) const
{
    // Only the last row asked for is cached. Any other row is formatted afresh with the model's
    // locale.
    if (row != m_cachedRow) {
        m_cached = InternalUrlRow(m_pages.at(row), m_locale);
        m_cachedRow = row;
    }
    return m_cached;
}

QVariant InternalUrlsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == kSearchTextRole)
        return searchText(index.row());
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::ToolTipRole)
        return {};
    const InternalUrlRowTexts &row = rowTexts(index.row());
    if (role == Qt::DecorationRole) {
        if (index.column() == Url)
            return ResultIcon(row.rowImage);
        // The URL column always asks for its row image. The status column gets an icon only when
        // the record names one.
        if (index.column() == StatusCode && !row.statusImage.isEmpty())
            return ResultIcon(row.statusImage);
        return {};
    }
    switch (index.column()) {
    case Url:
        return row.url;
    case Depth:
        return role == Qt::DisplayRole ? QVariant(row.depth) : QVariant();
    case UrlLength:
        return role == Qt::DisplayRole ? QVariant(row.urlLength) : QVariant();
    case StatusCode:
        return role == Qt::DisplayRole ? QVariant(row.status) : QVariant();
    case LoadTime:
        return role == Qt::DisplayRole ? QVariant(row.loadTime) : QVariant();
    case WordCount:
        return role == Qt::DisplayRole ? QVariant(row.wordCount) : QVariant();
    default:
        break;
    }
    // Column kFirstSignalColumn + 2 reads the third text of the page's entry. Tooltips for these
    // columns are empty.
    const int signal = index.column() - kFirstSignalColumn;
    if (role != Qt::DisplayRole || signal < 0 || signal >= kSignalColumnCount)
        return {};
    const QStringList *values = nullptr;
    if (m_signals) {
        const auto found = m_signals->constFind(row.url);
        // An entry with the wrong number of texts is treated like a missing one, so at() below
        // stays within its list.
        if (found != m_signals->cend() && found->size() == kSignalColumnCount)
            values = &*found;
    }
    return values ? values->at(signal) : NoSignalText();
}

void InternalUrlsModel::setSignalColumns(std::shared_ptr<const QHash<QString, QStringList>> columns)
{
    // The last holder of the old texts may be this model: they are freed off the GUI thread.
    DisposeOffThread(std::exchange(m_signals, std::move(columns)));
    // Only the signal columns, across every row, are announced as changed. An empty table skips
    // this, since index(-1, ...) would be invalid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, kFirstSignalColumn), index(rowCount() - 1, columnCount() - 1));
}

QString InternalUrlsModel::searchText(int row) const
{
    return m_pages.at(row).FPage;
}

std::shared_ptr<const RowKeySource> InternalUrlsModel::rowKeys() const
{
    return PageRowKeys(m_pages, m_signals);
}

} // namespace pw
