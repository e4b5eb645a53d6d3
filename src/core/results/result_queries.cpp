#include "results/result_queries.h"

#include "model/result_texts.h"
#include "store/project_store.h"

namespace pw
{

// Equal counts come in the order the grouping leaves them when nothing else is asked: by text
// descending where the table has no index on the column, ascending where it has one. The queries
// ask for that order, so that it holds however large the table grows and a count kept row by
// row can give the same list.

namespace
{

// Reads "VALUE, COUNT(*)" rows by position; a NULL caption becomes nullCaption.
bool queryGrouped(ProjectStore &store, const QString &sql, const QStringList &values,
                  const QString &nullCaption, GroupedList *list, QString *error)
{
    list->clear();
    const bool ok = store.forEachRow(
        sql, values,
        [&](const StoreCursor &row) {
            list->push_back({row.isNull(0) ? nullCaption : row.text(0), row.text(1)});
            return true;
        },
        error);
    if (!ok)
        list->clear();
    return ok;
}

} // namespace

bool QueryFoundLinks(ProjectStore &store, std::vector<TFoundlinks> *links, QString *error)
{
    links->clear();
    const bool ok = store.forEachRow(
        QStringLiteral("SELECT LINK, TYPE, COUNT(*) AS HOWMANY FROM LINKS group by LINK order "
                       "by HOWMANY DESC, LINK DESC;"),
        {},
        [&](const StoreCursor &row) {
            links->push_back({row.text(0), row.text(1), row.text(2), QString()});
            return true;
        },
        error);
    if (!ok)
        links->clear();
    return ok;
}

bool QueryHeadings(ProjectStore &store, const QString &tag, GroupedList *list, QString *error)
{
    return queryGrouped(store,
                        QStringLiteral("SELECT VALUE, COUNT(*) AS HOWMANY FROM TAGS WHERE TAG=? "
                                       "group by VALUE order by HOWMANY DESC, VALUE DESC;"),
                        {tag}, QString(), list, error);
}

bool QueryTitles(ProjectStore &store, GroupedList *list, QString *error)
{
    return queryGrouped(store,
                        QStringLiteral("SELECT TITLE, COUNT(*) AS HOWMANY FROM PAGES group by "
                                       "TITLE order by HOWMANY DESC, TITLE;"),
                        {}, NotCheckedYetText(), list, error);
}

bool QueryDescriptions(ProjectStore &store, GroupedList *list, QString *error)
{
    return queryGrouped(store,
                        QStringLiteral("SELECT DESCRIPTION, COUNT(*) AS HOWMANY FROM PAGES group "
                                       "by DESCRIPTION order by HOWMANY DESC, DESCRIPTION;"),
                        {}, NotCheckedYetText(), list, error);
}

bool QueryAnchors(ProjectStore &store, GroupedList *list, QString *error)
{
    return queryGrouped(store,
                        QStringLiteral("SELECT ANCHOR, COUNT(*) AS HOWMANY FROM LINKS group by "
                                       "ANCHOR order by HOWMANY DESC, ANCHOR DESC;"),
                        {}, QString(), list, error);
}

} // namespace pw
