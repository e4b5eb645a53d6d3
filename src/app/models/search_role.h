#pragma once

#include <Qt>

namespace pw
{

// The role under which every result list model gives the text Find compares: the first
// column's text (for the two big lists the record's URL), without building the row's texts.
inline constexpr int kSearchTextRole = Qt::UserRole + 1;

} // namespace pw
