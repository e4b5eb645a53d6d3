#pragma once

#include "model/grouped_list.h"
#include "model/not_crawled_row.h"
#include "model/page_signals.h"
#include "model/records.h"
#include "model/result_texts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace pw
{

// Caption of the Titles and Descriptions rows that stand for pages queued but not fetched yet
// (their column is NULL).
inline QString NotCheckedYetCaption()
{
    return QStringLiteral("<Not Checked Yet>");
}

// The eight values of the summary list on the audit tab, in display order.
struct SummaryValues {
    qint64 internalUrls = 0; // records in the page list
    qint64 links = 0;        // records in the link list (distinct link targets)
    qint64 titles = 0;       // rows of the Titles list, the "<Not Checked Yet>" row included
    qint64 descriptions = 0;
    qint64 h1Tags = 0;
    qint64 h2Tags = 0;
    qint64 h3Tags = 0;
    qint64 h4Tags = 0;
};

// One summary row as the audit tab and the report show it. The key is the English caption; a
// front end translates it for display.
struct SummaryRow {
    QString key;
    QString value;
};

// Everything one refresh produces and the exports and the report read. The lists are copies,
// so a reader never holds a lock on the crawl's records.
struct ResultSnapshot {
    std::vector<TInternalUrl> internalUrls; // admission order
    std::vector<TFoundlinks> foundLinks;    // most frequent target first; statuses as probed
    GroupedList h1Tags;
    GroupedList h2Tags;
    GroupedList h3Tags;
    GroupedList h4Tags;
    GroupedList titles;       // NotCheckedYetText() stands for NULL
    GroupedList descriptions; // likewise
    GroupedList anchors;
    QStringList categories; // first appearance order
    SummaryValues summary;
    // The Indexability column texts of the pages with signals, by URL (shared: snapshots are
    // copied for every export), and the redirect chains. Empty for a project without signals.
    std::shared_ptr<const PageSignalColumns> signalColumns;
    std::vector<RedirectChainRow> redirectChains;
    // The URLs found and not crawled, with why (empty for a project without the table).
    std::vector<NotCrawledRow> notCrawled;
    // "Exception raised with message: " + error text, one per failed query, in order.
    QStringList errors;

    // H1 to H4 by level (1..4); an empty list for any other level.
    const GroupedList &headings(int level) const;
};

// The summary values as the lists of the snapshot stand.
SummaryValues SummaryOf(const ResultSnapshot &snapshot);

// The eight rows with their English keys: "Internal URLs", "Links", "Titles", "Descriptions",
// "H1 Tags" to "H4 Tags".
std::array<SummaryRow, 8> SummaryRows(const SummaryValues &values);

} // namespace pw
