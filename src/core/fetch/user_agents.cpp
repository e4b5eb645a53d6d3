/*
 * Supplies the fixed list of user-agent strings offered in the settings and picks the default from
 * it. The list is led by a string built from the version of libcurl found at run time.
 */
#include "fetch/user_agents.h"

#include <curl/curl.h>

namespace pw
{

namespace
{

// The agent the curl project sends when nobody chooses one: "curl/" and the library version.
QString LibraryAgent()
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    // When no version information is available, the entry is just "curl/".
    return QStringLiteral("curl/") +
           QString::fromLatin1(info && info->version ? info->version : "");
}

} // namespace

QStringList BuiltInUserAgents()
{
    return {
        LibraryAgent(),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                       "Gecko) Chrome/100.0.4896.127 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                       "Gecko) Chrome/87.0.4280.88 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/41.0.2228.0 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)"),
        QStringLiteral("Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)"),
        QStringLiteral("Mozilla/5.0 (compatible; Yahoo! Slurp; "
                       "http://help.yahoo.com/help/us/ysearch/slurp)"),
    };
}

QString DefaultUserAgent()
{
    // Index 1 is the first browser string, not the library's own agent, so reordering the list
    // changes the default.
    return BuiltInUserAgents().at(1);
}

} // namespace pw
