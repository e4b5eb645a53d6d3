/*
 * Adapts the project store into the three row sources the audit reads. Each source is a function
 * that, when called, runs one query through the store, hands every result row to the visitor and
 * returns the query's success with its error text. Every source captures the store by reference,
 * so the store must outlive the returned functions. Rows are built anew for each cursor row and
 * passed to the visitor, and none is kept after the visit.
 */
#include "audit/audit_store_source.h"

#include "store/project_store.h"
#include "store/signal_tables.h"

#include <array>

namespace pw
{

namespace
{

// Positions into the column array, in the same order as the column names listed below; ColumnCount
// sizes both the array and the name list.
enum Column { Url, Title, Description, H1Tag, WordCount, StatusCode, ColumnCount };

} // namespace

AuditRowSource AuditRowsFromStore(ProjectStore &store)
{
    return [&store](const AuditRowVisitor &visit, QString *error) {
        // Column positions are looked up once; a column the file lacks stays -1 and reads empty.
        std::array<int, ColumnCount> at{};
        bool resolved = false;
        return store.forEachRow(
            QStringLiteral("SELECT * FROM PAGES order by URL;"), {},
            [&](const StoreCursor &row) {
                // Done on the first row only, so an empty result never looks any column up.
                if (!resolved) {
                    const char *names[ColumnCount] = {"URL",   "TITLE",     "DESCRIPTION",
                                                      "H1TAG", "WORDCOUNT", "STATUSCODE"};
                    for (int c = 0; c < ColumnCount; ++c)
                        at[size_t(c)] = row.columnIndex(QLatin1String(names[c]));
                    resolved = true;
                }
                visit({row.text(at[Url]), row.text(at[Title]), row.text(at[Description]),
                       row.text(at[H1Tag]), row.text(at[WordCount]), row.text(at[StatusCode])});
                // Returning true keeps the walk going; the false returns elsewhere in this code
                // stop it after one match.
                return true;
            },
            error);
    };
}

AuditSignalSource AuditSignalRowsFromStore(ProjectStore &store)
{
    // The two subqueries take the first PAGES row (lowest ID) whose URL equals the canonical; when
    // no page has that URL they yield NULL, which is how an uncrawled canonical reaches the rules
    // as an empty status.
    static const QString sql = QStringLiteral(
        "SELECT P.URL, S.INDEXABILITY, S.INDEXABILITY_REASON, S.INLINKS, S.TOTAL_MS, "
        "S.IMAGES_WITHOUT_ALT, S.ROBOTS_TXT, S.CANONICAL, "
        "(SELECT C.STATUSCODE FROM PAGES C WHERE C.URL = S.CANONICAL ORDER BY C.ID LIMIT 1), "
        "(SELECT CS.REDIRECT_HOPS FROM PAGES C JOIN PAGE_SIGNALS CS ON CS.PAGE_ID = C.ID "
        "WHERE C.URL = S.CANONICAL ORDER BY C.ID LIMIT 1) "
        "FROM PAGE_SIGNALS S JOIN PAGES P ON P.ID = S.PAGE_ID ORDER BY P.URL;");
    return [&store](const AuditSignalVisitor &visit, QString *error) {
        // A project without signals may lack PAGES columns the query names.
        bool any = false;
        // A failed probe fails the source with its error. A project with no signal row ends as a
        // success with no rows, before the query below can fail on columns it lacks.
        if (!store.hasRow(statements::SelectAnyPageSignal, {}, &any, error))
            return false;
        if (!any)
            return true;
        return store.forEachRow(
            sql, {},
            [&](const StoreCursor &row) {
                AuditSignalRow signal;
                signal.url = row.text(0);
                signal.indexability = row.text(1);
                signal.reason = row.text(2);
                signal.inlinks = row.integer(3);
                // A NULL time becomes -1, which never exceeds a positive slow threshold, so an
                // untimed page gets no slow message.
                signal.totalMs = row.isNull(4) ? -1 : row.integer(4);
                signal.imagesWithoutAlt = row.integer(5);
                signal.robotsTxt = row.text(6);
                signal.canonical = row.text(7);
                signal.canonicalStatus = row.text(8);
                signal.canonicalHops = row.integer(9);
                visit(signal);
                return true;
            },
            error);
    };
}

AuditChainSource AuditChainRowsFromStore(ProjectStore &store)
{
    return [&store](const AuditChainVisitor &visit, QString *error) {
        return store.forEachRow(
            QStringLiteral(
                "SELECT START_URL, HOPS, FINAL_URL, LOOP FROM REDIRECT_CHAINS ORDER BY ID;"),
            {},
            [&](const StoreCursor &row) {
                // LOOP is read as an integer, and any nonzero value counts as a loop.
                visit({row.text(0), row.integer(1), row.text(2), row.integer(3) != 0});
                return true;
            },
            error);
    };
}

} // namespace pw
