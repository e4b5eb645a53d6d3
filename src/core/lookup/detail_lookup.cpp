#include "lookup/detail_lookup.h"

#include "store/project_store.h"

namespace pw
{

namespace
{

// Every look-up reads its rows in the order they were stored (ORDER BY ID, which the indexes
// give without a sort). Reads the named columns of every row; a row whose first named column is
// blank is left out.
bool ReadColumns(ProjectStore &store, const QString &sql, const QStringList &values,
                 const QStringList &columns, std::vector<QStringList> *rows, QString *error)
{
    std::vector<int> indexes;
    return store.forEachRow(
        sql, values,
        [&](const StoreCursor &row) {
            // By name, so a project file with other or more columns still reads.
            if (indexes.empty())
                for (const QString &column : columns)
                    indexes.push_back(row.columnIndex(column));
            QStringList texts;
            texts.reserve(qsizetype(indexes.size()));
            for (int index : indexes)
                texts << row.text(index);
            if (!texts.front().trimmed().isEmpty())
                rows->push_back(std::move(texts));
            return true;
        },
        error);
}

bool ReadHeadings(ProjectStore &store, const QString &tag, const QString &url, QStringList *lines,
                  QString *error)
{
    return store.forEachRow(
        QStringLiteral("SELECT VALUE FROM TAGS where TAG=? AND URL=? ORDER BY ID;"), {tag, url},
        [&](const StoreCursor &row) {
            *lines << row.text(0);
            return true;
        },
        error);
}

bool LookUpPage(ProjectStore &store, const QString &url, PageDetails *page, QString *error)
{
    // The last row for the URL wins, as the list shows the page last stored under it.
    const bool read = store.forEachRow(
        QStringLiteral("SELECT * FROM PAGES where URL=? ORDER BY ID;"), {url},
        [&](const StoreCursor &row) {
            page->title = row.text(QStringLiteral("TITLE"));
            page->description = row.text(QStringLiteral("DESCRIPTION"));
            return true;
        },
        error);
    return read && ReadHeadings(store, QStringLiteral("H1"), url, &page->h1, error) &&
           ReadHeadings(store, QStringLiteral("H2"), url, &page->h2, error);
}

QString HeadingTag(DetailKind kind)
{
    switch (kind) {
    case DetailKind::H1Pages:
        return QStringLiteral("H1");
    case DetailKind::H2Pages:
        return QStringLiteral("H2");
    case DetailKind::H3Pages:
        return QStringLiteral("H3");
    default:
        return QStringLiteral("H4");
    }
}

bool Run(ProjectStore &store, DetailKind kind, const QString &key, DetailRows *out, QString *error)
{
    std::vector<QStringList> *rows = &out->rows;
    switch (kind) {
    case DetailKind::Page:
        return LookUpPage(store, key, &out->page, error);
    case DetailKind::LinkSources:
        return ReadColumns(store, QStringLiteral("SELECT * FROM LINKS where LINK=? ORDER BY ID;"),
                           {key}, {"URL", "ANCHOR", "FOLLOW"}, rows, error);
    case DetailKind::TitlePages:
        return ReadColumns(store,
                           QStringLiteral("SELECT URL FROM PAGES where TITLE=? ORDER BY ID;"),
                           {key}, {"URL"}, rows, error);
    case DetailKind::DescriptionPages:
        return ReadColumns(store,
                           QStringLiteral("SELECT URL FROM PAGES where DESCRIPTION=? ORDER BY ID;"),
                           {key}, {"URL"}, rows, error);
    case DetailKind::H1Pages:
    case DetailKind::H2Pages:
    case DetailKind::H3Pages:
    case DetailKind::H4Pages:
        return ReadColumns(
            store, QStringLiteral("SELECT * FROM TAGS where TAG=? AND VALUE=? ORDER BY ID;"),
            {HeadingTag(kind), key}, {"URL"}, rows, error);
    case DetailKind::AnchorTargets:
        return ReadColumns(store,
                           QStringLiteral("SELECT LINK, COUNT(*) AS HOWMANY FROM LINKS where "
                                          "ANCHOR=? group by LINK order by HOWMANY DESC;"),
                           {key}, {"LINK", "HOWMANY"}, rows, error);
    case DetailKind::PageLinks:
        return ReadColumns(store, QStringLiteral("SELECT * FROM LINKS where URL=? ORDER BY ID;"),
                           {key}, {"LINK", "ANCHOR", "TYPE", "FOLLOW"}, rows, error);
    case DetailKind::AnchorLinks: {
        // Read with the link first, so that rows without one are left out, then put in the
        // window's column order.
        if (!ReadColumns(store, QStringLiteral("SELECT * FROM LINKS where ANCHOR=? ORDER BY ID;"),
                         {key}, {"LINK", "URL", "TYPE", "FOLLOW", "ANCHOR"}, rows, error))
            return false;
        for (QStringList &row : *rows)
            row.swapItemsAt(0, 1);
        return true;
    }
    }
    return false;
}

} // namespace

DetailRows LookUpDetail(ProjectStore &store, DetailKind kind, const QString &key)
{
    DetailRows out;
    QString error;
    if (!Run(store, kind, key, &out, &error)) {
        // A failed look-up shows nothing of what it read before the failure.
        out = DetailRows();
        out.ok = false;
        out.error = error;
    }
    return out;
}

bool CreateLookupIndexes(ProjectStore &store, QString *error)
{
    static const char *const statements[] = {
        R"(CREATE INDEX IF NOT EXISTS "LINKS_LINK" ON "LINKS" ("LINK");)",
        R"(CREATE INDEX IF NOT EXISTS "LINKS_ANCHOR" ON "LINKS" ("ANCHOR");)",
        R"(CREATE INDEX IF NOT EXISTS "TAGS_URL_TAG" ON "TAGS" ("URL", "TAG");)",
        R"(CREATE INDEX IF NOT EXISTS "TAGS_TAG_VALUE" ON "TAGS" ("TAG", "VALUE");)",
    };
    for (const char *statement : statements)
        if (!store.execute(QString::fromLatin1(statement), {}, error))
            return false;
    return true;
}

} // namespace pw
