#include "store/signal_tables.h"

#include "store/sqlite_connection.h"

namespace pw
{

const QStringList &SignalTableStatements()
{
    static const QStringList statements = {
        QStringLiteral(
            R"(CREATE TABLE IF NOT EXISTS "PAGE_SIGNALS" ("PAGE_ID" INTEGER PRIMARY KEY,"FIRST_BYTE_MS" INTEGER,"TOTAL_MS" INTEGER,"BYTES_TRANSFERRED" INTEGER,"BYTES_DECODED" INTEGER,"CONTENT_TYPE" TEXT,"FINAL_URL" TEXT,"REDIRECT_HOPS" INTEGER,"CANONICAL" TEXT,"META_ROBOTS" TEXT,"X_ROBOTS_TAG" TEXT,"ROBOTS_TXT" TEXT,"HREFLANG_COUNT" INTEGER,"IMAGES_WITHOUT_ALT" INTEGER,"IMAGES_WITHOUT_ALT_SRC" TEXT,"INLINKS" INTEGER,"INDEXABILITY" TEXT,"INDEXABILITY_REASON" TEXT);)"),
        QStringLiteral(
            R"(CREATE TABLE IF NOT EXISTS "REDIRECT_CHAINS" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT,"PAGE_ID" INTEGER,"START_URL" TEXT,"HOPS" INTEGER,"CHAIN" TEXT,"FINAL_URL" TEXT,"FINAL_STATUS" INTEGER,"LOOP" INTEGER,"TOO_LONG" INTEGER);)"),
        // One row per URL a crawl found and did not crawl, and why; COUNT is how many links
        // to it were found, SOURCE the page of the first.
        QStringLiteral(
            R"(CREATE TABLE IF NOT EXISTS "NOT_CRAWLED" ("URL" TEXT,"REASON" TEXT,"RULE" TEXT,"SOURCE" TEXT,"COUNT" INTEGER,PRIMARY KEY ("URL","REASON"));)"),
    };
    return statements;
}

bool EnsureSignalTables(SqliteConnection &connection, QString *error)
{
    for (const QString &statement : SignalTableStatements()) {
        if (!connection.executeScript(statement, error))
            return false;
    }
    return true;
}

} // namespace pw
