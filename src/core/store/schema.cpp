/*
 * Builds the empty project tables (LINKS, PAGES, TAGS) and their indexes from one fixed list of
 * statements, built once and shared. BosTablolariOlustur runs them in order on an open connection
 * and stops at the first failure. WriteTemplateDatabase removes any file at the path, creates a
 * new database there and runs the same list.
 */
#include "store/schema.h"

#include "store/sqlite_connection.h"

#include <QFile>

namespace pw
{

const QStringList &SchemaStatements()
{
    // Built on the first call only; every later call returns this same list.
    static const QStringList statements = {
        QStringLiteral(
            R"(CREATE TABLE "LINKS" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT,"URL" TEXT,"LINK" TEXT,"FOLLOW" TEXT,"TYPE" TEXT,"ANCHOR" TEXT);)"),
        QStringLiteral(
            R"(CREATE TABLE "PAGES" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT,"URL" TEXT,"TITLE" TEXT,"DESCRIPTION" TEXT,"H1TAG" TEXT,"WORDCOUNT" INTEGER,"DEEP" INTEGER,"CONTENTHASH" TEXT,"STATUSCODE" INTEGER,"LOADTIME" TEXT);)"),
        // A tab, not a blank, stands between "ID" and INTEGER in this one.
        QStringLiteral("CREATE TABLE \"TAGS\" (\"ID\"\tINTEGER PRIMARY KEY AUTOINCREMENT,\"URL\" "
                       "TEXT,\"TAG\" TEXT,\"VALUE\" TEXT);"),
        QStringLiteral(R"(CREATE INDEX "LINKS_URL" ON "LINKS" ("URL");)"),
        QStringLiteral(R"(CREATE INDEX PAGES_CONTENTHASH ON PAGES ("CONTENTHASH");)"),
        QStringLiteral(R"(CREATE INDEX PAGES_DESCRIPTION ON PAGES ("DESCRIPTION");)"),
        QStringLiteral(R"(CREATE INDEX PAGES_TITLE ON PAGES ("TITLE");)"),
        QStringLiteral(R"(CREATE INDEX PAGES_URL ON PAGES ("URL");)"),
    };
    return statements;
}

bool BosTablolariOlustur(SqliteConnection &connection, QString *error)
{
    for (const QString &statement : SchemaStatements()) {
        // No transaction wraps the loop, so tables created before a failure stay.
        if (!connection.executeScript(statement, error))
            return false;
    }
    return true;
}

bool WriteTemplateDatabase(const QString &path, QString *error)
{
    // The old file goes first: opened in place, its tables would already exist and the first
    // CREATE TABLE would fail.
    if (QFile::exists(path) && !QFile::remove(path)) {
        if (error)
            *error = QStringLiteral("cannot replace %1").arg(path);
        return false;
    }
    SqliteConnection connection;
    if (!connection.open(path, SqliteConnection::OpenMode::NewFile, error))
        return false;
    return BosTablolariOlustur(connection, error);
}

} // namespace pw
