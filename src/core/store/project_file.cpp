/*
 * Decides whether a file is a project database that the program may read or overwrite. It checks
 * the header first, then opens the file read-only and inspects sqlite_schema for views, triggers
 * and the three tables.
 */
#include "store/project_file.h"

#include "store/sqlite_connection.h"

#include <QFile>
#include <QFileInfo>

namespace pw
{

bool CheckProjectSchema(SqliteConnection &connection, QString *reason)
{
    const QString sql = QStringLiteral(
        "SELECT type, name FROM sqlite_schema WHERE type IN ('view','trigger') ORDER BY rowid;");
    QString found;
    QString error;
    // The first view or trigger in schema order ends the read. A view named PAGES, LINKS or TAGS,
    // in any case, gets its own message.
    const bool read = connection.query(
        sql, {},
        [&](const StoreCursor &row) {
            const QString type = row.text(0);
            const QString name = row.text(1);
            const bool projectTable =
                type == QLatin1String("view") &&
                QStringList{"PAGES", "LINKS", "TAGS"}.contains(name, Qt::CaseInsensitive);
            found = projectTable ? QStringLiteral("%1 is a view, not a table").arg(name)
                                 : QStringLiteral("it holds a %1 (%2), which a project never does")
                                       .arg(type, name);
            return false;
        },
        &error);
    if (!read) {
        if (reason)
            *reason = error;
        return false;
    }
    if (found.isEmpty())
        return true;
    if (reason)
        *reason = found;
    return false;
}

bool IsProjectDatabase(const QString &path)
{
    {
        // Scoped so that the file is closed before the connection opens it.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) ||
            file.read(16) != QByteArrayView("SQLite format 3\0", 16))
            return false;
    }
    SqliteConnection connection;
    if (!connection.open(path, SqliteConnection::OpenMode::ReadOnlyFile, nullptr) ||
        !CheckProjectSchema(connection, nullptr))
        return false;
    int tables = 0;
    // upper(name) counts the tables whatever the case of their names, and all three must be there.
    const bool read = connection.query(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND "
                       "upper(name) IN ('PAGES', 'LINKS', 'TAGS');"),
        {},
        [&tables](const StoreCursor &row) {
            tables = int(row.integer(0));
            return false;
        },
        nullptr);
    return read && tables == 3;
}

bool MayWriteProjectTo(const QString &path, QString *error)
{
    const QFileInfo target(path);
    // A missing path or an empty file is accepted. A directory, or any non-empty file that is not
    // a project, is refused.
    if (!target.exists() || (target.isFile() && target.size() == 0) || IsProjectDatabase(path))
        return true;
    if (error)
        *error = QStringLiteral("refusing to replace %1: it is not a project database").arg(path);
    return false;
}

} // namespace pw
