/*
 * Builds the PAGE_SIGNALS row of a crawled page from its fetch details and HTML signals, and picks
 * its indexability from the first reason that applies, in a fixed order. Helpers in the unnamed
 * namespace normalise URLs for comparison, resolve the canonical against the page and its base
 * href, and write the verdict. SignalsOfBlockedPage fills only the robots fields and verdict for a
 * page that was never fetched.
 */
#include "crawl/page_signals.h"

#include <QUrl>

namespace pw
{

namespace
{

QUrl Normalised(const QString &url)
{
    QUrl parsed(url, QUrl::TolerantMode);
    if ((parsed.scheme() == QLatin1String("http") && parsed.port() == 80) ||
        (parsed.scheme() == QLatin1String("https") && parsed.port() == 443))
        parsed.setPort(-1);
    return parsed.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}

QString Resolved(const QString &href, const QString &pageUrl, const QString &baseHref)
{
    // An empty href yields an empty canonical, which counts as no canonical in SignalsOfPage.
    if (href.isEmpty())
        return {};
    QUrl base(pageUrl, QUrl::TolerantMode);
    if (!baseHref.isEmpty())
        base = base.resolved(QUrl(baseHref, QUrl::TolerantMode));
    return base.resolved(QUrl(href, QUrl::TolerantMode)).toString(QUrl::FullyEncoded);
}

void SetVerdict(PageSignalsRow &row, const QString &reason)
{
    // An empty reason is the only way a row becomes indexable.
    row.indexability = reason.isEmpty() ? kIndexable : kNonIndexable;
    row.indexabilityReason = reason;
}

QString StatusReason(qint32 status)
{
    // A status of zero or below means the request got no HTTP answer.
    if (status <= 0)
        return QStringLiteral("non-200: no answer");
    return QStringLiteral("non-200: status %1").arg(status);
}

} // namespace

bool HasNoindex(const QString &directives)
{
    for (const QString &part : directives.split(u',', Qt::SkipEmptyParts)) {
        // "googlebot: noindex" names a crawler first; what follows is the directive.
        const QString directive = part.section(u':', -1).trimmed();
        if (directive.compare(QLatin1String("noindex"), Qt::CaseInsensitive) == 0 ||
            directive.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool SameUrl(const QString &a, const QString &b)
{
    // The exact string test comes first, so URL parsing runs only when the texts differ.
    return a == b || Normalised(a) == Normalised(b);
}

PageSignalsRow SignalsOfPage(qint64 pageId, const QString &url, const LoadedPage &page,
                             const QString &robotsTxt, const QString &redirectTarget)
{
    const FetchResult &fetch = page.fetch;
    const FetchDetails &details = fetch.details;
    const HtmlSignals &html = page.htmlSignals;
    PageSignalsRow row;
    row.pageId = pageId;
    row.firstByteMs = details.firstByteMs;
    // A negative totalMs means the fetch did not report one, so the page's elapsed time is used.
    row.totalMs = details.totalMs >= 0 ? details.totalMs : page.elapsedMs;
    row.bytesTransferred = details.bytesTransferred;
    row.bytesDecoded = details.bytesDecoded;
    row.contentType = details.contentType;
    row.finalUrl = details.finalUrl.isEmpty() ? url : details.finalUrl;
    row.redirectHops = qint32(details.hops.size());
    const QString canonical =
        html.canonical.isEmpty() ? CanonicalFromLinkHeader(details.linkHeader) : html.canonical;
    row.canonical = Resolved(canonical, row.finalUrl, page.links.baseHref);
    row.metaRobots = html.metaRobots.join(QStringLiteral(", "));
    row.xRobotsTag = details.robotsHeader;
    row.robotsTxt = robotsTxt;
    row.hreflangCount = html.hreflangCount;
    row.imagesWithoutAlt = qint32(html.imagesWithoutAlt.size());
    row.imagesWithoutAltSrc = html.imagesWithoutAlt.join(u'\n');

    const qint32 status = fetch.statusCode;
    // The first matching branch decides the verdict. A redirect counts only when a target is known
    // and the fetch either followed hops or answered 3xx.
    if (robotsTxt == kRobotsBlocked)
        SetVerdict(row, QStringLiteral("blocked by robots.txt"));
    else if (!redirectTarget.isEmpty() && (row.redirectHops > 0 || (status >= 300 && status < 400)))
        SetVerdict(row, QStringLiteral("redirects to %1").arg(redirectTarget));
    else if (status != 200)
        SetVerdict(row, StatusReason(status));
    else if (HasNoindex(row.metaRobots))
        SetVerdict(row, QStringLiteral("noindex (meta robots)"));
    else if (HasNoindex(row.xRobotsTag))
        SetVerdict(row, QStringLiteral("noindex (X-Robots-Tag)"));
    else if (!row.canonical.isEmpty() && !SameUrl(row.canonical, row.finalUrl))
        SetVerdict(row, QStringLiteral("canonicalised to %1").arg(row.canonical));
    else
        SetVerdict(row, {});
    return row;
}

PageSignalsRow SignalsOfBlockedPage(qint64 pageId)
{
    PageSignalsRow row;
    row.pageId = pageId;
    row.robotsTxt = kRobotsBlocked;
    SetVerdict(row, QStringLiteral("blocked by robots.txt"));
    return row;
}

} // namespace pw
