#pragma once

#include <QString>
#include <QStringView>

// Textual URL rules of the crawl: prefix, suffix and substring tests on URLs as strings, parsing
// only where a host is needed. UrlLengthNoScheme lives in crawl/records.h.

namespace pw
{

// The url without a leading "http://" or "https://" (prefix tested in any case).
QString StripScheme(const QString &url);

// The host as written, without user information and port; empty without "scheme://".
QString UrlHost(const QString &url);

// Lower-cased scheme, "://", host and the port if the URL names one; empty without "scheme://".
QString UrlSchemeHost(const QString &url);

// "http://" or "https://" (case-sensitive prefix) + host + the port if named; else empty.
QString UrlOrigin(const QString &url);

// UrlOrigin without the port: what the Subdomain scope compares.
QString UrlOriginNoPort(const QString &url);

// Scheme and authority of a URL, the server of a UNC path or the drive of a local path,
// without a trailing "/" or backslash.
QString UrlRoot(const QString &text);

// The url up to and including its last "/"; empty if it has none.
QString PageDirectory(const QString &url);

// The directory that relative links of a page resolve into: PageDirectory, except that a page
// URL without a path counts as the site root (its origin plus "/").
QString PageBaseDirectory(const QString &pageUrl);

// Drops one trailing "/" and then n trailing "/"-segments; empty if there are too few.
QString DropLastSegments(const QString &text, qsizetype n);

// Number of consecutive ".." at the positions 0, 3, 6, ... of href.
qsizetype CountParentSteps(const QString &href);

// Resolves a href starting with ".." against the page's directory, never above the site root.
QString ResolveParentPath(const QString &href, const QString &pageUrl);

// The site domain of the url's host: the domain pattern's match, else the registrable domain from
// the public suffix list, and for an IP address or a single-label host the whole host.
QString DomainOf(const QString &url);

// True when url contains "." + one of the space-separated extensions (any case). For a URL with
// scheme and host ("http://", "https://", "//") only the part after the host is tested, and the
// fragment is never tested (the query is).
bool HasIgnoredExtension(QStringView url, QStringView extensions);

} // namespace pw
