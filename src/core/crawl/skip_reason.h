#pragma once

#include <QString>

namespace pw
{

// Why a URL that a crawl found was not crawled.
enum class SkipKind {
    IgnoredExtension,     // the ignored extensions name its extension
    IgnoredUrlMask,       // a line of the ignored URL masks matches it
    Scheme,               // not a web address (mailto:, tel:, javascript:, data:, ...)
    External,             // another site
    OutsideScope,         // the same domain, another host, and the crawl keeps to its subdomain
    UrlLimit,             // the internal URL limit was reached before it was found
    RobotsTxt,            // robots.txt disallows it and the crawl respects robots.txt
    RedirectOutsideScope, // a page redirects to it, outside the crawl
};

struct SkipReason {
    SkipKind kind;
    QString rule; // the exact rule: the extension, the mask line, the host, the limit, ...
};

// The name stored in the project for a kind ("ignored-extension", "url-limit", ...).
QString SkipKindName(SkipKind kind);

} // namespace pw
