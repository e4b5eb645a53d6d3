/*
 * Reads page signals and redirect chains out of the project store for the result views.
 * QuerySignalColumns checks that any signal exists, then joins PAGE_SIGNALS with PAGES and keeps
 * each page's column texts under its URL. QueryRedirectChains goes through StoreExportLookup. Both
 * return false and pass the error text on when the store fails.
 */
#include "results/signal_queries.h"

#include "export/store_export_lookup.h"
#include "store/project_store.h"
#include "store/signal_tables.h"

namespace pw
{

bool QuerySignalColumns(ProjectStore &store, QHash<QString, QStringList> *columns, QString *error)
{
    // Cleared first, so a failed query or a project without signals leaves an empty map.
    columns->clear();
    // A project without signals may lack PAGES columns the query names.
    bool any = false;
    if (!store.hasRow(statements::SelectAnyPageSignal, {}, &any, error))
        return false;
    if (!any)
        return true;
    return store.forEachRow(
        QStringLiteral("SELECT P.URL, S.INDEXABILITY, S.INDEXABILITY_REASON, S.CANONICAL, "
                       "S.TOTAL_MS, S.BYTES_DECODED, S.INLINKS, S.REDIRECT_HOPS FROM "
                       "PAGE_SIGNALS S JOIN PAGES P ON P.ID = S.PAGE_ID;"),
        {},
        [&](const StoreCursor &row) {
            const auto number = [&row](int column) {
                // A NULL number becomes -1 before SignalColumnValues turns it into text.
                return row.isNull(column) ? qint64(-1) : row.integer(column);
            };
            PageSignalsRow signal;
            signal.indexability = row.text(1);
            signal.indexabilityReason = row.text(2);
            signal.canonical = row.text(3);
            signal.totalMs = number(4);
            signal.bytesDecoded = number(5);
            signal.inlinks = qint32(number(6));
            signal.redirectHops = qint32(row.integer(7));
            // A URL met twice keeps the texts of its last row.
            columns->insert(row.text(0), SignalColumnValues(&signal));
            return true;
        },
        error);
}

bool QueryRedirectChains(ProjectStore &store, std::vector<RedirectChainRow> *chains, QString *error)
{
    StoreExportLookup lookup(store);
    QString failure;
    *chains = lookup.redirectChains(&failure);
    // Failure is judged only by the lookup leaving a message; error may be null, and the message
    // is then dropped.
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}

} // namespace pw
