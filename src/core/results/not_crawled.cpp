/*
 * Reads the NOT_CRAWLED table, which a project may lack, into rows, and explains one URL from its
 * NOT_CRAWLED rows, the pages that link to it and its PAGES status.
 */
#include "results/not_crawled.h"

#include "store/project_store.h"
#include "store/store_row.h"

#include <QHash>

namespace pw
{

namespace
{

// Columns by position, in kColumns' order; COUNT comes back as text and becomes a 64-bit number, 0
// when it does not parse.
NotCrawledRow RowOf(const StoreCursor &row)
{
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4).toLongLong()};
}

// Both reads share these columns so that RowOf's positions hold; each appends its own clause.
const QString kColumns = QStringLiteral("SELECT URL, REASON, RULE, SOURCE, COUNT FROM NOT_CRAWLED");

// The return tells whether the look-up ran; found tells whether the table exists.
bool HasTable(ProjectStore &store, bool *found, QString *error)
{
    return store.hasRow(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='NOT_CRAWLED';"),
        {}, found, error);
}

} // namespace

bool ReadNotCrawled(ProjectStore &store, std::vector<NotCrawledRow> *rows, QString *error)
{
    rows->clear();
    bool table = false;
    if (!HasTable(store, &table, error))
        return false;
    if (!table)
        return true;
    // Reasons and rules repeat on row after row, and a page is the source of many rows: each
    // distinct text is kept once, which on a large crawl saves most of the list's memory.
    QHash<QString, QString> sources;
    NotCrawledRow previous;
    return store.forEachRow(
        kColumns + QStringLiteral(" ORDER BY REASON, COUNT DESC, URL;"), {},
        [&](const StoreCursor &cursor) {
            NotCrawledRow row = RowOf(cursor);
            // Rows come sorted by REASON, so equal reasons sit together: taking the previous row's
            // string shares it instead of keeping a second copy of equal text. A rule is shared
            // only when it equals the row just before.
            if (row.reason == previous.reason)
                row.reason = previous.reason;
            if (row.rule == previous.rule)
                row.rule = previous.rule;
            // Sources repeat out of order, so they go through a map whose value is the first copy
            // seen, and every later equal source shares it.
            auto source = sources.constFind(row.source);
            if (source == sources.cend())
                source = sources.insert(row.source, row.source);
            row.source = *source;
            previous = row;
            rows->push_back(std::move(row));
            return true;
        },
        error);
}

bool ExplainUrl(ProjectStore &store, const QString &url, UrlExplanation *explanation,
                QString *error)
{
    *explanation = {};
    bool table = false;
    if (!HasTable(store, &table, error))
        return false;
    // Without the table there are no reasons, but the links and the status are still read.
    if (table && !store.forEachRow(
                     kColumns + QStringLiteral(" WHERE URL=? ORDER BY REASON;"), {url},
                     [explanation](const StoreCursor &row) {
                         explanation->reasons.push_back(RowOf(row));
                         return true;
                     },
                     error))
        return false;
    if (!store.forEachRow(
            QStringLiteral("SELECT URL FROM LINKS WHERE LINK=? GROUP BY URL ORDER BY MIN(ID);"),
            {url},
            [explanation](const StoreCursor &row) {
                explanation->linkedFrom.append(row.text(0));
                return true;
            },
            error))
        return false;
    return store.forEachRow(
        QStringLiteral("SELECT STATUSCODE FROM PAGES WHERE URL=? ORDER BY ID LIMIT 1;"), {url},
        [explanation](const StoreCursor &row) {
            explanation->crawled = true;
            explanation->status = row.text(0);
            // Stops after the first row; when no page has the URL, crawled stays false and status
            // empty.
            return false;
        },
        error);
}

} // namespace pw
