#pragma once

#include <QString>

namespace pw
{

// The statements that the crawl writes, with "?" where the program's catalogue has a quoted
// value: the values are bound as text in the same order, so the stored values are those of the
// quoted literals (column affinity still turns '2' into the integer 2).
namespace statements
{

// Admission of a new internal URL: URL, depth. Run with ProjectStore::executeInTransaction.
inline const QString InsertQueuedPage =
    QStringLiteral("insert into PAGES (URL,DEEP) values (?,?);");
// Recorded links: page URL, link, follow word, type word, anchor per row; the head that a
// multi-row insert completes with its rows of values.
inline const QString InsertLinkRows =
    QStringLiteral("insert into LINKS (URL,LINK,FOLLOW,TYPE,ANCHOR)");
// A fetched page: the existence look-up (URL), then the update or the insert, then the headings.
inline const QString SelectPageByUrl = QStringLiteral("SELECT * FROM PAGES where URL=?;");
// TITLE, DESCRIPTION, H1TAG, WORDCOUNT, CONTENTHASH, STATUSCODE, LOADTIME, then the URL.
inline const QString UpdatePage =
    QStringLiteral("update PAGES SET TITLE=?, DESCRIPTION=?, H1TAG=?, WORDCOUNT=?, CONTENTHASH=?, "
                   "STATUSCODE=?, LOADTIME=? where URL=?;");
// URL, TITLE, DESCRIPTION, H1TAG, WORDCOUNT, CONTENTHASH, STATUSCODE, LOADTIME (no DEEP).
inline const QString InsertFetchedPage = QStringLiteral(
    "insert into PAGES (URL,TITLE,DESCRIPTION,H1TAG,WORDCOUNT,CONTENTHASH,STATUSCODE,LOADTIME) "
    "values (?,?,?,?,?,?,?,?);");
// Headings: URL, tag name ("H1" to "H4"), heading line per row; a multi-row insert head.
inline const QString InsertTagRows = QStringLiteral("insert into TAGS (URL,TAG,VALUE)");
// Project load.
inline const QString SelectAllPages = QStringLiteral("SELECT * FROM PAGES;");

} // namespace statements
} // namespace pw
