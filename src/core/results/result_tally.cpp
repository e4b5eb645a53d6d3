/*
 * Keeps the grouped lists of a crawl counted as its rows are written. apply() feeds each batch of
 * written rows into one counter per list, and fill() settles every counter and hands out its
 * order. Links and anchors both come from the link rows. Titles and descriptions count pages, with
 * queued pages under NULL until they are fetched.
 */
#include "results/result_tally.h"

#include "model/result_texts.h"

namespace pw
{

namespace
{

// The unindexed groupings (LINKS, TAGS) return equal counts by text descending, the indexed
// ones (PAGES.TITLE, PAGES.DESCRIPTION) ascending; the queries name the same order.
constexpr TieOrder kUnindexed = TieOrder::Descending;
constexpr TieOrder kIndexed = TieOrder::Ascending;

// settle() must come before counted(), which hands out the order as the last settle left it.
GroupedList Settled(GroupedCounter &counter, const QString &nullCaption)
{
    counter.settle();
    return GroupedList(counter.counted(), nullCaption);
}

} // namespace

// Only the links counter keeps an extra text: each link's type.
ResultTally::ResultTally()
    : m_links(kUnindexed, true), m_anchors(kUnindexed), m_titles(kIndexed),
      m_descriptions(kIndexed), m_headings{GroupedCounter(kUnindexed), GroupedCounter(kUnindexed),
                                           GroupedCounter(kUnindexed), GroupedCounter(kUnindexed)}
{
}

void ResultTally::apply(const WrittenRowBatch &rows)
{
    using Link = WrittenRowBatch::Link;
    m_links.addEach(
        rows.links, [](const Link &link) -> const QString & { return link.link; },
        [](const Link &link) -> const QString & { return link.type; });
    static const QString none;
    m_anchors.addEach(
        rows.links, [](const Link &link) -> const QString & { return link.anchor; },
        [](const Link &) -> const QString & { return none; });
    // A queued page is a PAGES row whose title and description are still NULL, so it counts in the
    // NULL group.
    if (rows.queuedPages > 0) {
        m_titles.addNull(int(rows.queuedPages));
        m_descriptions.addNull(int(rows.queuedPages));
    }
    for (const WrittenRowBatch::Page &page : rows.pages) {
        // A fetched page that was queued leaves the NULL group and counts under its own title and
        // description. Those may be null too, which add() accepts.
        if (page.wasQueued) {
            m_titles.addNull(-1);
            m_descriptions.addNull(-1);
        }
        m_titles.add(page.title);
        m_descriptions.add(page.description);
    }
    for (const WrittenRowBatch::Heading &heading : rows.headings) {
        // Levels other than 1 to 4 have no list and are skipped.
        if (heading.level >= 1 && heading.level <= 4)
            m_headings[size_t(heading.level - 1)].add(heading.value);
    }
}

void ResultTally::fill(std::shared_ptr<const CountedRows> *links, ResultSnapshot *results)
{
    // The links go out as shared counted rows for the shared link list, not as a GroupedList.
    m_links.settle();
    *links = m_links.counted();
    results->anchors = Settled(m_anchors, QString());
    results->titles = Settled(m_titles, NotCheckedYetText());
    results->descriptions = Settled(m_descriptions, NotCheckedYetText());
    results->h1Tags = Settled(m_headings[0], QString());
    results->h2Tags = Settled(m_headings[1], QString());
    results->h3Tags = Settled(m_headings[2], QString());
    results->h4Tags = Settled(m_headings[3], QString());
}

} // namespace pw
