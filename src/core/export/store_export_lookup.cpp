/*
 * Answers the export look-ups by running SQL through the project store's forEachRow, whose
 * callback sees each row as a StoreCursor and returns true to go on or false to stop. Every
 * look-up collects into a local and hands back an empty result when the store reports failure, so
 * callers learn of a failure from the returned bool or the error text, never from partial data.
 * Single-row look-ups stop after the first row and report whether one was seen.
 */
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
            // Returning false stops the scan after the first row; found makes a URL with no
            // matching row return false even when the query itself ran.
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
    // Rows read before a failure are dropped, so a failed query and a query with no match both
    // give an empty list.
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
            // Column positions are looked up by name once, on the first row, and reused for every
            // later row; url stays -1 until that first row arrives.
            if (url < 0) {
                url = row.columnIndex(QStringLiteral("URL"));
                anchor = row.columnIndex(QStringLiteral("ANCHOR"));
                follow = row.columnIndex(QStringLiteral("FOLLOW"));
            }
            const QString source = row.text(url);
            // Sources whose URL is empty or only blanks are left out; anchor and follow are kept
            // exactly as read.
            if (!source.trimmed().isEmpty())
                out.push_back({source, row.text(anchor), row.text(follow)});
            return true;
        },
        error);
    return ok ? out : std::vector<LinkSource>();
}

bool StoreExportLookup::pageSignals(const QString &url, PageSignalsRow *out, QString *error)
{
    bool found = false;
    // NULL numbers become -1, so a missing timing or size stays distinct from a real zero.
    const auto number = [](const StoreCursor &row, int column) {
        return row.isNull(column) ? qint64(-1) : row.integer(column);
    };
    // When several PAGES rows share the URL, the one with the lowest ID is used; the column
    // indices read below follow the order of this SELECT list.
    const bool ok = m_store.forEachRow(
        QStringLiteral("SELECT S.PAGE_ID, S.FIRST_BYTE_MS, S.TOTAL_MS, S.BYTES_TRANSFERRED, "
                       "S.BYTES_DECODED, S.CONTENT_TYPE, S.FINAL_URL, S.REDIRECT_HOPS, "
                       "S.CANONICAL, S.META_ROBOTS, S.X_ROBOTS_TAG, S.ROBOTS_TXT, "
                       "S.HREFLANG_COUNT, S.IMAGES_WITHOUT_ALT, S.IMAGES_WITHOUT_ALT_SRC, "
                       "S.INLINKS, S.INDEXABILITY, S.INDEXABILITY_REASON FROM PAGE_SIGNALS S "
                       "WHERE S.PAGE_ID = (SELECT ID FROM PAGES WHERE URL=? ORDER BY ID LIMIT 1);"),
        {url},
        [&](const StoreCursor &row) {
            PageSignalsRow &r = *out;
            r.pageId = row.integer(0);
            r.firstByteMs = number(row, 1);
            r.totalMs = number(row, 2);
            r.bytesTransferred = number(row, 3);
            r.bytesDecoded = number(row, 4);
            r.contentType = row.text(5);
            r.finalUrl = row.text(6);
            r.redirectHops = qint32(row.integer(7));
            r.canonical = row.text(8);
            r.metaRobots = row.text(9);
            r.xRobotsTag = row.text(10);
            r.robotsTxt = row.text(11);
            r.hreflangCount = qint32(row.integer(12));
            r.imagesWithoutAlt = qint32(row.integer(13));
            r.imagesWithoutAltSrc = row.text(14);
            // A NULL inlink count becomes -1.
            r.inlinks = qint32(number(row, 15));
            r.indexability = row.text(16);
            r.indexabilityReason = row.text(17);
            found = true;
            return false;
        },
        error);
    return ok && found;
}

QSet<QString> StoreExportLookup::nonIndexableUrls(QString *error)
{
    QSet<QString> out;
    // Pages whose INDEXABILITY differs from kIndexable are returned; by SQL rules a NULL
    // INDEXABILITY fails the <> test, so such pages are left out. The set holds each URL once,
    // even when several signal rows join to it.
    const bool ok = m_store.forEachRow(
        QStringLiteral("SELECT P.URL FROM PAGE_SIGNALS S JOIN PAGES P ON P.ID = S.PAGE_ID "
                       "WHERE S.INDEXABILITY <> ?;"),
        {kIndexable},
        [&](const StoreCursor &row) {
            out.insert(row.text(0));
            return true;
        },
        error);
    return ok ? out : QSet<QString>();
}

std::vector<RedirectChainRow> StoreExportLookup::redirectChains(QString *error)
{
    std::vector<RedirectChainRow> out;
    // Rows come back in ID order, which keeps the stored order of the chains.
    const bool ok = m_store.forEachRow(
        QStringLiteral("SELECT PAGE_ID, START_URL, HOPS, CHAIN, FINAL_URL, FINAL_STATUS, LOOP, "
                       "TOO_LONG FROM REDIRECT_CHAINS ORDER BY ID;"),
        {},
        [&](const StoreCursor &row) {
            // Fields are filled in RedirectChainRow's declaration order; LOOP and TOO_LONG count
            // as true when non-zero.
            out.push_back({row.integer(0), row.text(1), qint32(row.integer(2)), row.text(3),
                           row.text(4), qint32(row.integer(5)), row.integer(6) != 0,
                           row.integer(7) != 0});
            return true;
        },
        error);
    return ok ? out : std::vector<RedirectChainRow>();
}

} // namespace pw
