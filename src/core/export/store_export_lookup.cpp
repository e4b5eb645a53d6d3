#include "export/store_export_lookup.h"

#include "store/project_store.h"

namespace pw
{

bool StoreExportLookup::pageTextFields(const QString &url, PageTextFields *fields, QString *error)
{
    bool found = false;
    const bool ok = m_store.forEachRow(
        QStringLiteral("SELECT * FROM PAGES where URL=? LIMIT 1;"), {url},
        [&](const StoreCursor &row) {
            // By name, so a project file with other or missing columns still reads.
            *fields = {row.text(QStringLiteral("TITLE")), row.text(QStringLiteral("DESCRIPTION")),
                       row.text(QStringLiteral("H1TAG"))};
            found = true;
            return false;
        },
        error);
    return ok && found;
}

QStringList StoreExportLookup::urls(const QString &sql, const QString &value, QString *error)
{
    QStringList out;
    const bool ok = m_store.forEachRow(
        sql, {value},
        [&](const StoreCursor &row) {
            out << row.text(0);
            return true;
        },
        error);
    return ok ? out : QStringList();
}

QStringList StoreExportLookup::pagesWithTitle(const QString &title, QString *error)
{
    return urls(QStringLiteral("SELECT URL FROM pages where TITLE=?;"), title, error);
}

QStringList StoreExportLookup::pagesWithDescription(const QString &description, QString *error)
{
    return urls(QStringLiteral("SELECT URL FROM pages where DESCRIPTION=?;"), description, error);
}

std::vector<LinkSource> StoreExportLookup::linkSources(const QString &link, QString *error)
{
    std::vector<LinkSource> out;
    int url = -1, anchor = -1, follow = -1;
    const bool ok = m_store.forEachRow(
        QStringLiteral("SELECT * FROM LINKS where LINK=?;"), {link},
        [&](const StoreCursor &row) {
            if (url < 0) {
                url = row.columnIndex(QStringLiteral("URL"));
                anchor = row.columnIndex(QStringLiteral("ANCHOR"));
                follow = row.columnIndex(QStringLiteral("FOLLOW"));
            }
            const QString source = row.text(url);
            if (!source.trimmed().isEmpty())
                out.push_back({source, row.text(anchor), row.text(follow)});
            return true;
        },
        error);
    return ok ? out : std::vector<LinkSource>();
}

} // namespace pw
