#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

class SqliteConnection;

// The tables that hold what a crawl learns beyond PAGES, LINKS and TAGS: PAGE_SIGNALS (one row
// per fetched PAGES row, keyed by its ID), REDIRECT_CHAINS and NOT_CRAWLED. They are created when
// missing, so a project saved before them opens and shows its pages without them.
const QStringList &SignalTableStatements();
bool EnsureSignalTables(SqliteConnection &connection, QString *error);

namespace statements
{

// Every PAGE_SIGNALS column, in the order of the values; numbers bound as empty text are NULL.
inline const QString ReplacePageSignals = QStringLiteral(
    "INSERT OR REPLACE INTO PAGE_SIGNALS (PAGE_ID,FIRST_BYTE_MS,TOTAL_MS,BYTES_TRANSFERRED,"
    "BYTES_DECODED,CONTENT_TYPE,FINAL_URL,REDIRECT_HOPS,CANONICAL,META_ROBOTS,X_ROBOTS_TAG,"
    "ROBOTS_TXT,HREFLANG_COUNT,IMAGES_WITHOUT_ALT,IMAGES_WITHOUT_ALT_SRC,INLINKS,INDEXABILITY,"
    "INDEXABILITY_REASON) VALUES (?,NULLIF(?,''),NULLIF(?,''),NULLIF(?,''),NULLIF(?,''),?,?,?,?,"
    "?,?,?,?,?,?,NULLIF(?,''),?,?);");
// URL, REASON, RULE, SOURCE, COUNT: a new row, or more links to a known one.
inline const QString AddNotCrawled = QStringLiteral(
    "INSERT INTO NOT_CRAWLED (URL,REASON,RULE,SOURCE,COUNT) VALUES (?,?,?,?,?) ON CONFLICT "
    "(URL,REASON) DO UPDATE SET COUNT=COUNT+excluded.COUNT;");
inline const QString InsertRedirectChain = QStringLiteral(
    "INSERT INTO REDIRECT_CHAINS (PAGE_ID,START_URL,HOPS,CHAIN,FINAL_URL,FINAL_STATUS,LOOP,"
    "TOO_LONG) VALUES (?,?,?,?,?,?,?,?);");
// Whether a project holds any page signals (an older one has none to read).
inline const QString SelectAnyPageSignal = QStringLiteral("SELECT 1 FROM PAGE_SIGNALS LIMIT 1;");
// The PAGES row of a URL: the first one, as the page list keeps one row per URL.
inline const QString SelectPageIdByUrl =
    QStringLiteral("SELECT ID FROM PAGES WHERE URL=? ORDER BY ID LIMIT 1;");
inline const QString ZeroInlinks =
    QStringLiteral("UPDATE PAGE_SIGNALS SET INLINKS=0 WHERE INLINKS IS NULL;");
// INLINKS, then the URL of the page.
inline const QString UpdateInlinks = QStringLiteral(
    "UPDATE PAGE_SIGNALS SET INLINKS=? WHERE PAGE_ID=(SELECT ID FROM PAGES WHERE URL=? ORDER BY "
    "ID LIMIT 1);");
// FINAL_URL, REDIRECT_HOPS, then PAGE_ID.
inline const QString UpdateRedirectEnd =
    QStringLiteral("UPDATE PAGE_SIGNALS SET FINAL_URL=?, REDIRECT_HOPS=? WHERE PAGE_ID=?;");

} // namespace statements
} // namespace pw
