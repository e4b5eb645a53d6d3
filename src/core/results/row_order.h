#pragma once

#include <QString>
#include <QtCore/qnamespace.h>
#include <atomic>
#include <functional>
#include <vector>

namespace pw
{

// The status classes a list can be narrowed to.
enum class StatusClass { Any, Success, Redirection, ClientError, ServerError, NoAnswer };

// Whether a status text falls in a class: "200" is a success, "-1" and "0" are no answer, an
// empty text (not fetched or not checked yet) is in no class but Any.
bool StatusInClass(const QString &status, StatusClass wanted);

// Which rows a list shows.
struct RowFilter {
    QString text; // rows whose text contains it, whatever the case; empty for every row
    StatusClass status = StatusClass::Any;

    bool active() const { return !text.isEmpty() || status != StatusClass::Any; }
    bool operator==(const RowFilter &) const = default;
};

// How a list shows its rows: which rows and in what order.
struct RowOrderSpec {
    int sortColumn = -1; // -1 keeps the list's own order
    Qt::SortOrder order = Qt::AscendingOrder;
    RowFilter filter;

    bool identity() const { return sortColumn < 0 && !filter.active(); }
    bool operator==(const RowOrderSpec &) const = default;
};

// One row as sorting and filtering read it.
struct RowKeys {
    QString text;            // what the filter's text is looked for in
    QString status;          // the status text; empty where the list has none
    QString sortText;        // the sort column's text, for a text column
    double sortNumber = 0.0; // the sort column's value, for a number column
};

// The rows of a list, readable from any thread while the list grows.
class RowKeySource
{
  public:
    virtual ~RowKeySource() = default;
    virtual qsizetype size() const = 0;
    // Number columns sort by value ("9" before "10"), text columns by text, whatever the case.
    virtual bool numericColumn(int column) const = 0;
    // Calls fn(row, keys) for the rows [first, last) that exist; the sort keys are those of
    // sortColumn (none for -1).
    virtual void read(qsizetype first, qsizetype last, int sortColumn,
                      const std::function<void(qsizetype, const RowKeys &)> &fn) const = 0;
};

// The value a number cell sorts by; an empty or non-number cell sorts after every number.
double SortNumber(const QString &text);

// The rows among the first `limit` that pass the filter, sorted by the sort column (equal
// keys keep list order), as row numbers of the list. A set cancel flag ends the work early;
// the result is then incomplete and meant to be dropped.
std::vector<qint32> ComputeRowOrder(const RowKeySource &rows, const RowOrderSpec &spec,
                                    qsizetype limit, const std::atomic<bool> *cancel = nullptr);

// The rows [first, last) that pass the filter, in list order.
std::vector<qint32> FilteredRows(const RowKeySource &rows, const RowFilter &filter, qsizetype first,
                                 qsizetype last);

} // namespace pw
