#include "compare/attached_projects.h"
#include "compare/compare_steps.h"

#include <algorithm>

namespace pw
{

namespace
{

bool hasRow(SqliteConnection &db, const QString &sql, const QStringList &values)
{
    bool found = false;
    db.query(
        sql, values,
        [&found](const StoreCursor &) {
            found = true;
            return false;
        },
        nullptr);
    return found;
}

// Whether LINKS has an index that starts with its LINK column: a project saved after a finished
// crawl has one (the look-up indexes), one saved during a crawl does not.
bool linksIndexedByTarget(SqliteConnection &db)
{
    return hasRow(db,
                  QStringLiteral("SELECT 1 FROM pragma_index_list('LINKS') AS l, "
                                 "pragma_index_info(l.name) AS i WHERE i.seqno = 0 AND "
                                 "upper(i.name) = 'LINK';"),
                  {});
}

// The pages answering 4xx or 5xx, then the distinct links to them. With an index on the link
// targets each broken page looks its links up; without one LINKS is read once from start to end
// with a look-up in the small table of broken pages, as the other way round would read it once
// per broken page.
QString brokenLinksScript(bool indexed)
{
    const QString join = indexed ? QStringLiteral("bad AS b CROSS JOIN LINKS AS l")
                                 : QStringLiteral("LINKS AS l CROSS JOIN bad AS b");
    return QStringLiteral("CREATE TEMP TABLE bad (url TEXT PRIMARY KEY, status) WITHOUT ROWID;"
                          "INSERT OR IGNORE INTO bad SELECT URL, STATUSCODE FROM PAGES "
                          "WHERE STATUSCODE BETWEEN 400 AND 599;"
                          "CREATE TEMP TABLE broken (source TEXT, target TEXT, status, "
                          "PRIMARY KEY (source, target)) WITHOUT ROWID;"
                          "INSERT OR IGNORE INTO broken SELECT l.URL, l.LINK, b.status FROM %1 "
                          "ON b.url = l.LINK;")
        .arg(join);
}

bool operator<(const BrokenLink &a, const BrokenLink &b)
{
    return std::tie(a.source, a.target) < std::tie(b.source, b.target);
}

// The target's status in the other project, empty when it has no such page.
QString statusThere(AttachedProjects &projects, const char *schema, const QString &target)
{
    const QString status = projects.pagesColumn(schema, "p", "STATUSCODE");
    QString value;
    projects.db().query(
        QStringLiteral("SELECT %1 FROM %2.PAGES AS p WHERE p.URL = ? LIMIT 1;")
            .arg(status, QLatin1String(schema)),
        {target},
        [&value](const StoreCursor &row) {
            value = row.isNull(0) ? QString() : row.text(0);
            return false;
        },
        nullptr);
    return value;
}

// The links of one list that the other lacks (both sorted).
std::vector<const BrokenLink *> onlyIn(const BrokenLinks &these, const BrokenLinks &others)
{
    std::vector<const BrokenLink *> out;
    auto other = others.begin();
    for (const BrokenLink &link : these) {
        while (other != others.end() && *other < link)
            ++other;
        if (other == others.end() || link < *other)
            out.push_back(&link);
    }
    return out;
}

} // namespace

bool ReadBrokenLinks(const QString &file, BrokenLinks *links, QString *error,
                     const std::atomic<bool> *cancel)
{
    links->clear();
    SqliteConnection db;
    if (!db.open(file, SqliteConnection::OpenMode::ReadOnlyFile, error))
        return false;
    db.setInterruptFlag(cancel);
    // A project that a crawl is writing is locked during each page's commit: wait for it.
    db.executeScript(QStringLiteral("PRAGMA busy_timeout=5000;"), nullptr);
    // An older project without status codes has no broken pages to link to.
    if (!hasRow(db,
                QStringLiteral("SELECT 1 FROM pragma_table_info('PAGES') WHERE upper(name) = "
                               "'STATUSCODE';"),
                {}))
        return true;
    if (!db.executeScript(QStringLiteral("PRAGMA temp_store=MEMORY;") +
                              brokenLinksScript(linksIndexedByTarget(db)),
                          error))
        return false;
    return db.query(
        QStringLiteral("SELECT source, target, status FROM broken ORDER BY source, target;"), {},
        [links](const StoreCursor &row) {
            links->push_back({row.text(0), row.text(1), row.text(2)});
            return true;
        },
        error);
}

bool CompareBrokenLinks(AttachedProjects &projects, const BrokenLinks &oldLinks,
                        const BrokenLinks &newLinks, std::vector<CompareRow> *rows)
{
    for (const BrokenLink *link : onlyIn(newLinks, oldLinks))
        rows->push_back({CompareKind::BrokenLinkNew, link->source,
                         statusThere(projects, "old", link->target), link->status, link->target});
    for (const BrokenLink *link : onlyIn(oldLinks, newLinks))
        rows->push_back({CompareKind::BrokenLinkGone, link->source, link->status,
                         statusThere(projects, "main", link->target), link->target});
    return true;
}

} // namespace pw
