#pragma once

#include "crawl/page_loader.h"
#include "model/page_signals.h"

#include <QString>

namespace pw
{

// Whether a list of robots directives ("noindex, nofollow", "googlebot: none") keeps a page out
// of the index.
bool HasNoindex(const QString &directives);

// Whether two absolute URLs name the same resource (case of scheme and host, default port,
// fragment and dot segments aside).
bool SameUrl(const QString &a, const QString &b);

// The PAGE_SIGNALS row of a fetched page, with its indexability: blocked by robots.txt, then a
// redirect, then a status other than 200, then noindex (meta robots, then X-Robots-Tag), then a
// canonical link to another URL; indexable otherwise. The canonical is resolved against the
// page's base; redirectTarget is where the page redirects to, if it does.
PageSignalsRow SignalsOfPage(qint64 pageId, const QString &url, const LoadedPage &page,
                             const QString &robotsTxt, const QString &redirectTarget);

// The row of a page that robots.txt kept the crawl from fetching.
PageSignalsRow SignalsOfBlockedPage(qint64 pageId);

} // namespace pw
