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

void FillGrouped(GroupedCounter &counter, const QString &nullCaption, GroupedList *list)
{
    counter.settle();
    list->clear();
    list->reserve(size_t(counter.size()));
    counter.forEach([&](const QString &text, bool null, const QString &count, const QString &) {
        list->push_back({null ? nullCaption : text, count});
    });
}

} // namespace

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
    if (rows.queuedPages > 0) {
        m_titles.addNull(int(rows.queuedPages));
        m_descriptions.addNull(int(rows.queuedPages));
    }
    for (const WrittenRowBatch::Page &page : rows.pages) {
        if (page.wasQueued) {
            m_titles.addNull(-1);
            m_descriptions.addNull(-1);
        }
        m_titles.add(page.title);
        m_descriptions.add(page.description);
    }
    for (const WrittenRowBatch::Heading &heading : rows.headings) {
        if (heading.level >= 1 && heading.level <= 4)
            m_headings[size_t(heading.level - 1)].add(heading.value);
    }
}

void ResultTally::fill(std::vector<TFoundlinks> *links, ResultSnapshot *results)
{
    m_links.settle();
    links->clear();
    links->reserve(size_t(m_links.size()));
    m_links.forEach([&](const QString &link, bool, const QString &count, const QString &type) {
        links->push_back({link, type, count, QString()});
    });
    FillGrouped(m_anchors, QString(), &results->anchors);
    FillGrouped(m_titles, NotCheckedYetText(), &results->titles);
    FillGrouped(m_descriptions, NotCheckedYetText(), &results->descriptions);
    FillGrouped(m_headings[0], QString(), &results->h1Tags);
    FillGrouped(m_headings[1], QString(), &results->h2Tags);
    FillGrouped(m_headings[2], QString(), &results->h3Tags);
    FillGrouped(m_headings[3], QString(), &results->h4Tags);
}

} // namespace pw
