#pragma once

#include "results/row_order.h"

#include <memory>

namespace pw
{

// A list model whose rows can be sorted and filtered off the GUI thread: it hands out a reader
// of its rows that is safe on any thread. Models without one are read cell by cell on the GUI
// thread, which suits only small lists.
class RowKeyProvider
{
  public:
    virtual ~RowKeyProvider() = default;
    virtual std::shared_ptr<const RowKeySource> rowKeys() const = 0;
};

} // namespace pw
