#pragma once

#include <QString>

namespace pw
{

// One row of the project's NOT_CRAWLED table: a URL a crawl found and did not crawl, and why.
struct NotCrawledRow {
    QString url;
    QString reason; // "external", "url-limit", ...
    QString rule;   // the exact rule: the host, the mask line, the limit, ...
    QString source; // the page where the first link to it was found
    qint64 count = 0;
};

} // namespace pw
