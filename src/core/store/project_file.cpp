#include "store/project_file.h"

#include "store/sqlite_connection.h"

namespace pw
{

bool CheckProjectSchema(SqliteConnection &connection, QString *reason)
{
    const QString sql = QStringLiteral(
        "SELECT type, name FROM sqlite_schema WHERE type IN ('view','trigger') ORDER BY rowid;");
    QString found;
    QString error;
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

} // namespace pw
