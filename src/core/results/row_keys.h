#pragma once

#include "model/records.h"
#include "model/result_snapshot.h"
#include "results/row_order.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace pw
{

// Sorting and filtering keys of the result lists. The record lists are read in place (they are
// guarded, and outlive the views that sort them); a grouped list is shared, as each refresh
// replaces it whole.

// Internal URLs: URL, Depth, URL Length, Status Code, Load Time, Word Count, then the
// Indexability columns from the signal texts of the last refresh (none: they do not sort).
std::shared_ptr<const RowKeySource>
PageRowKeys(const InternalUrlList &pages,
            std::shared_ptr<const PageSignalColumns> signalColumns = nullptr);
// Links: Link, Type, Occurrence, Status Code.
std::shared_ptr<const RowKeySource> LinkRowKeys(const FoundLinkList &links);
// Categories: the folder.
std::shared_ptr<const RowKeySource> CategoryRowKeys(const CategoryList &categories);
// A grouped list: caption, Occurrence.
std::shared_ptr<const RowKeySource> GroupedRowKeys(std::shared_ptr<const GroupedList> rows);
// A small list read off its cells: a column is a number column when every filled cell is a
// number; the filter looks in the first column.
std::shared_ptr<const RowKeySource> TableRowKeys(std::vector<QStringList> rows, int columns);

} // namespace pw
