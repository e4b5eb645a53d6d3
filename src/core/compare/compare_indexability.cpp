// The indexability verdicts are kept, where a crawl records them, in a table beside PAGES: any
// table with an INDEXABILITY column, keyed by the page's URL or by its PAGES row (PAGE_ID).
// Projects without such a table compare without this kind.
#include "compare/attached_projects.h"
#include "compare/compare_steps.h"

#include <QRegularExpression>
#include <optional>

namespace pw
{

namespace
{

struct VerdictTable {
    QString name;      // a plain identifier, safe to quote into SQL
    QString keyColumn; // "URL" or "PAGE_ID"
};

bool plainIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// The first table of both projects, in the new project's schema order, that holds verdicts.
std::optional<VerdictTable> findVerdictTable(AttachedProjects &projects)
{
    QStringList candidates;
    projects.db().query(
        QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'table' AND upper(name) "
                       "NOT IN ('PAGES', 'LINKS', 'TAGS') AND name NOT LIKE 'sqlite%' "
                       "ORDER BY rowid;"),
        {},
        [&](const StoreCursor &row) {
            candidates << row.text(0);
            return true;
        },
        nullptr);
    const QString verdict = QStringLiteral("INDEXABILITY");
    for (const QString &table : candidates) {
        if (!plainIdentifier(table) || !projects.hasColumn("main", table, verdict) ||
            !projects.hasColumn("old", table, verdict))
            continue;
        for (const char *key : {"URL", "PAGE_ID"}) {
            if (projects.hasColumn("main", table, key) && projects.hasColumn("old", table, key))
                return VerdictTable{table, key};
        }
    }
    return std::nullopt;
}

// URL and verdict of each page of one side.
QString verdictsOf(const VerdictTable &table, const char *schema)
{
    const QString s = QLatin1String(schema);
    if (table.keyColumn == QLatin1String("URL"))
        return QStringLiteral("SELECT t.URL AS URL, t.INDEXABILITY AS V FROM %1.\"%2\" AS t")
            .arg(s, table.name);
    return QStringLiteral("SELECT p.URL AS URL, t.INDEXABILITY AS V FROM %1.\"%2\" AS t "
                          "JOIN %1.PAGES AS p ON p.ID = t.PAGE_ID")
        .arg(s, table.name);
}

} // namespace

bool CompareIndexability(AttachedProjects &projects, std::vector<CompareRow> *rows, bool *compared,
                         QString *error)
{
    const std::optional<VerdictTable> table = findVerdictTable(projects);
    *compared = table.has_value();
    if (!table)
        return true;
    const QString sql = QStringLiteral("SELECT n.URL, o.V, n.V FROM (%1) AS n JOIN (%2) AS o ON "
                                       "o.URL = n.URL WHERE o.V IS NOT n.V ORDER BY n.URL;")
                            .arg(verdictsOf(*table, "main"), verdictsOf(*table, "old"));
    return projects.db().query(
        sql, {},
        [&](const StoreCursor &row) {
            rows->push_back(
                {CompareKind::IndexabilityChanged, row.text(0), row.text(1), row.text(2), {}});
            return true;
        },
        error);
}

} // namespace pw
