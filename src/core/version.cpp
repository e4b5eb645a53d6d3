/*
 * Builds the About box's list of library versions, asking Qt, libcurl and SQLite for the versions
 * loaded at run time and taking libxml2's from its build-time header.
 */
#include "version.h"

#include <QtGlobal>
#include <curl/curl.h>
#include <libxml/xmlversion.h>
#include <sqlite3.h>

namespace pw
{

QString LibraryVersions()
{
    const curl_version_info_data *curl = curl_version_info(CURLVERSION_NOW);
    return QStringLiteral("Qt %1\nlibcurl %2\nSQLite %3\nlibxml2 %4")
        .arg(QString::fromLatin1(qVersion()),
             QString::fromLatin1(curl && curl->version ? curl->version : "?"),
             QString::fromLatin1(sqlite3_libversion()),
             QStringLiteral(LIBXML_DOTTED_VERSION)); // its run-time version is a bare number
}

} // namespace pw
