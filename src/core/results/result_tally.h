#pragma once

#include "model/records.h"
#include "model/result_snapshot.h"
#include "results/grouped_counter.h"
#include "store/written_rows.h"

#include <array>
#include <vector>

namespace pw
{

// The grouped lists of a crawl in progress (Links, Titles, Descriptions, Anchors, H1 to H4),
// counted from the rows the crawl writes. Each refresh adds what was written since the one
// before, so it costs in proportion to the new rows; the lists come out as the grouped queries
// of the store return them. Owned by one refresh at a time.
class ResultTally
{
  public:
    ResultTally();

    void apply(const WrittenRowBatch &rows);
    // The lists as they stand: the links (their type as extra text), and the grouped lists of
    // results. Both read the counters' texts, which stay as long as any list does.
    void fill(std::shared_ptr<const CountedRows> *links, ResultSnapshot *results);

  private:
    GroupedCounter m_links;
    GroupedCounter m_anchors;
    GroupedCounter m_titles;
    GroupedCounter m_descriptions;
    std::array<GroupedCounter, 4> m_headings;
};

} // namespace pw
