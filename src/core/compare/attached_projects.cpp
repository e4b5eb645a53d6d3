/*
 * Opens the two project files of a comparison on one SQLite connection and checks that each is a
 * project before any comparison query runs. open() follows a fixed order: open the new file
 * read-only, set a busy timeout, attach the old file as "old", check both schemas, then keep
 * temporary tables in memory and hook up the cancel flag. The column probes let later queries
 * select NULL for a PAGES column that an older file lacks.
 */
#include "compare/attached_projects.h"

namespace pw
{

namespace
{

// A statement waits up to 5000 ms for a writer's lock before it fails.
const QString kWaitWhileLocked = QStringLiteral("PRAGMA busy_timeout=5000;");

QString cannotOpen(const QString &file, const QString &reason)
{
    return QStringLiteral("cannot open project %1: %2").arg(file, reason);
}

} // namespace

bool AttachedProjects::open(const QString &oldFile, const QString &newFile, QString *error,
                            const std::atomic<bool> *cancel)
{
    QString reason;
    // Checked before anything is opened, so an empty name never reaches SQLite.
    if (newFile.isEmpty() || oldFile.isEmpty()) {
        *error = QStringLiteral("two project files are needed for a comparison");
        return false;
    }
    if (!m_db.open(newFile, SqliteConnection::OpenMode::ReadOnlyFile, &reason)) {
        *error = cannotOpen(newFile, reason.remove(QStringLiteral(" (%1)").arg(newFile)));
        return false;
    }
    // A project that a crawl is writing is locked during each page's commit: wait for it.
    m_db.executeScript(kWaitWhileLocked, nullptr);
    // The main database is read-only, so SQLite attaches the old one read-only too.
    if (!m_db.execute(QStringLiteral("ATTACH DATABASE ? AS old;"), {oldFile}, &reason)) {
        *error = cannotOpen(oldFile, reason);
        return false;
    }
    // The new file is checked first, so when both files are bad the error names the new one.
    if (!checkSchema("main", newFile, error) || !checkSchema("old", oldFile, error))
        return false;
    m_db.executeScript(QStringLiteral("PRAGMA temp_store=MEMORY;"), nullptr);
    // Set last, so the setup statements above run without the cancel flag.
    m_db.setInterruptFlag(cancel);
    return true;
}

bool AttachedProjects::checkSchema(const char *schema, const QString &file, QString *error)
{
    const QString name = QString::fromLatin1(schema);
    QString problem;
    QString reason;
    int tables = 0;
    const bool read = m_db.query(
        QStringLiteral("SELECT type, name FROM %1.sqlite_schema WHERE type IN "
                       "('table','view','trigger');")
            .arg(name),
        {},
        [&](const StoreCursor &row) {
            const QString type = row.text(0);
            const QString table = row.text(1);
            // Only PAGES and LINKS count, matched in any case; other tables are allowed and
            // ignored.
            const bool projectTable =
                QStringList{"PAGES", "LINKS"}.contains(table, Qt::CaseInsensitive);
            // Any other entry, a view or a trigger, records a problem and stops the walk at once.
            if (type == QLatin1String("table")) {
                tables += projectTable ? 1 : 0;
                return true;
            }
            // A view in place of a table could make a plain SELECT run without end.
            problem =
                QStringLiteral("it holds a %1 (%2), which a project never does").arg(type, table);
            return false;
        },
        &reason);
    if (!read) {
        *error = cannotOpen(file, reason);
        return false;
    }
    // A view's or trigger's problem takes precedence. Otherwise both tables must be present: a
    // file with PAGES but no LINKS counts 1 and fails.
    if (problem.isEmpty() && tables < 2)
        problem = QStringLiteral("it is not a project database (no PAGES and LINKS tables)");
    if (problem.isEmpty())
        return true;
    *error = cannotOpen(file, problem);
    return false;
}

bool AttachedProjects::hasColumn(const char *schema, const QString &table, const QString &column)
{
    bool found = false;
    // A failed probe leaves found false, so the column reads as absent.
    m_db.query(
        QStringLiteral("SELECT 1 FROM pragma_table_info(?, ?) WHERE upper(name) = upper(?);"),
        {table, QString::fromLatin1(schema), column},
        [&found](const StoreCursor &) {
            found = true;
            // One match is enough, so returning false stops the walk.
            return false;
        },
        nullptr);
    return found;
}

QString AttachedProjects::pagesColumn(const char *schema, const char *alias, const char *column)
{
    if (!hasColumn(schema, QStringLiteral("PAGES"), QString::fromLatin1(column)))
        return QStringLiteral("NULL");
    // With alias p and STATUSCODE this gives p."STATUSCODE"; the NULL returned above keeps a
    // SELECT valid when the column is missing.
    return QStringLiteral("%1.\"%2\"").arg(QLatin1String(alias), QLatin1String(column));
}

} // namespace pw
