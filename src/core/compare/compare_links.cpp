#include "compare/attached_projects.h"
#include "compare/compare_steps.h"

namespace pw
{

namespace
{

// Per side, the pages answering 4xx or 5xx, then the distinct links to them. LINKS is read
// once from start to end with a look-up in the small table of broken pages: LINKS has no index
// on its targets during a crawl, so the other way round would scan it once per broken page.
QString brokenLinksScript(AttachedProjects &projects, const char *schema, const char *prefix)
{
    const QString status = projects.pagesColumn(schema, "p", "STATUSCODE");
    return QStringLiteral("CREATE TEMP TABLE %2_bad (url TEXT PRIMARY KEY, status) WITHOUT ROWID;"
                          "INSERT OR IGNORE INTO %2_bad SELECT p.URL, %3 FROM %1.PAGES AS p "
                          "WHERE %3 BETWEEN 400 AND 599;"
                          "CREATE TEMP TABLE %2_links (source TEXT, target TEXT, status, "
                          "PRIMARY KEY (source, target)) WITHOUT ROWID;"
                          "INSERT OR IGNORE INTO %2_links SELECT l.URL, l.LINK, b.status "
                          "FROM %1.LINKS AS l CROSS JOIN %2_bad AS b ON b.url = l.LINK;")
        .arg(QLatin1String(schema), QLatin1String(prefix), status);
}

// Links of one side that the other lacks; the other column is the target's status there.
bool linksOnlyIn(AttachedProjects &projects, const char *prefix, const char *other,
                 const char *otherSchema, CompareKind kind, std::vector<CompareRow> *rows,
                 QString *error)
{
    const QString status = projects.pagesColumn(otherSchema, "p", "STATUSCODE");
    const QString sql =
        QStringLiteral("SELECT a.source, a.target, a.status, (SELECT %4 FROM %3.PAGES AS p WHERE "
                       "p.URL = a.target LIMIT 1) FROM %1_links AS a WHERE NOT EXISTS (SELECT 1 "
                       "FROM %2_links AS b WHERE b.source = a.source AND b.target = a.target) "
                       "ORDER BY a.source, a.target;")
            .arg(QLatin1String(prefix), QLatin1String(other), QLatin1String(otherSchema), status);
    const bool isNew = kind == CompareKind::BrokenLinkNew;
    return projects.db().query(
        sql, {},
        [&](const StoreCursor &row) {
            const QString here = row.text(2);
            const QString there = row.isNull(3) ? QString() : row.text(3);
            rows->push_back(
                {kind, row.text(0), isNew ? there : here, isNew ? here : there, row.text(1)});
            return true;
        },
        error);
}

} // namespace

bool CompareBrokenLinks(AttachedProjects &projects, std::vector<CompareRow> *rows, QString *error)
{
    return projects.db().executeScript(brokenLinksScript(projects, "main", "new"), error) &&
           projects.db().executeScript(brokenLinksScript(projects, "old", "old"), error) &&
           linksOnlyIn(projects, "new", "old", "old", CompareKind::BrokenLinkNew, rows, error) &&
           linksOnlyIn(projects, "old", "new", "main", CompareKind::BrokenLinkGone, rows, error);
}

} // namespace pw
