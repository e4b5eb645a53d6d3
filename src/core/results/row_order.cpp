#include "results/row_order.h"

#include <algorithm>
#include <limits>

namespace pw
{

namespace
{

bool Passes(const RowFilter &filter, const RowKeys &keys)
{
    if (!filter.text.isEmpty() && !keys.text.contains(filter.text, Qt::CaseInsensitive))
        return false;
    return StatusInClass(keys.status, filter.status);
}

struct Entry {
    qint32 row;
    double number;
    QString text;
};

} // namespace

bool StatusInClass(const QString &status, StatusClass wanted)
{
    if (wanted == StatusClass::Any)
        return true;
    bool number = false;
    const int code = status.toInt(&number);
    if (!number)
        return false;
    switch (wanted) {
    case StatusClass::Any:
        return true;
    case StatusClass::Success:
        return code >= 200 && code < 300;
    case StatusClass::Redirection:
        return code >= 300 && code < 400;
    case StatusClass::ClientError:
        return code >= 400 && code < 500;
    case StatusClass::ServerError:
        return code >= 500 && code < 600;
    case StatusClass::NoAnswer:
        return code <= 0;
    }
    return false;
}

double SortNumber(const QString &text)
{
    bool number = false;
    const double value = text.toDouble(&number);
    return number ? value : std::numeric_limits<double>::infinity();
}

std::vector<qint32> ComputeRowOrder(const RowKeySource &rows, const RowOrderSpec &spec,
                                    qsizetype limit, const std::atomic<bool> *cancel)
{
    const qsizetype last = std::min(limit, rows.size());
    if (spec.sortColumn < 0)
        return FilteredRows(rows, spec.filter, 0, last);

    const bool numeric = rows.numericColumn(spec.sortColumn);
    std::vector<Entry> entries;
    entries.reserve(size_t(std::max<qsizetype>(last, 0)));
    rows.read(0, last, spec.sortColumn, [&](qsizetype row, const RowKeys &keys) {
        if (!Passes(spec.filter, keys))
            return;
        entries.push_back(
            {qint32(row), numeric ? keys.sortNumber : 0.0, numeric ? QString() : keys.sortText});
    });
    if (cancel && cancel->load())
        return {};

    const bool ascending = spec.order == Qt::AscendingOrder;
    if (numeric) {
        std::stable_sort(entries.begin(), entries.end(),
                         [ascending](const Entry &a, const Entry &b) {
                             return ascending ? a.number < b.number : b.number < a.number;
                         });
    } else {
        std::stable_sort(entries.begin(), entries.end(),
                         [ascending](const Entry &a, const Entry &b) {
                             const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive);
                             return ascending ? c < 0 : c > 0;
                         });
    }
    std::vector<qint32> order;
    order.reserve(entries.size());
    for (const Entry &entry : entries)
        order.push_back(entry.row);
    return order;
}

std::vector<qint32> FilteredRows(const RowKeySource &rows, const RowFilter &filter, qsizetype first,
                                 qsizetype last)
{
    std::vector<qint32> kept;
    if (!filter.active()) {
        last = std::min(last, rows.size());
        for (qsizetype row = std::max<qsizetype>(first, 0); row < last; ++row)
            kept.push_back(qint32(row));
        return kept;
    }
    rows.read(first, last, -1, [&](qsizetype row, const RowKeys &keys) {
        if (Passes(filter, keys))
            kept.push_back(qint32(row));
    });
    return kept;
}

} // namespace pw
