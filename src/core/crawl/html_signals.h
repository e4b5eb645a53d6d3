#pragma once

#include "crawl/found_link.h"

#include <QString>
#include <QStringList>

namespace pw
{

// What a page's markup says about how search engines should treat it, for the page signals.
struct HtmlSignals {
    QString canonical;            // href of the first <link rel="canonical">, entities decoded
    QStringList metaRobots;       // content of each <meta name="robots"> or "googlebot"
    qint32 hreflangCount = 0;     // <link rel="alternate" hreflang="..."> elements
    QStringList imagesWithoutAlt; // src of each <img> that has no alt attribute at all
};

// Reads the link, meta and img start tags of a page (none inside scripts, styles or comments).
// An alt="" is an image marked decorative, not a missing alt.
HtmlSignals ScanHtmlSignals(const PageHtml &page);

// The target of the first rel="canonical" entry of Link header values ("<url>; rel=canonical"),
// or empty.
QString CanonicalFromLinkHeader(const QString &linkHeader);

} // namespace pw
