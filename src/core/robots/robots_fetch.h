#pragma once

#include "fetch/fetch_options.h"
#include "robots/robots_rules.h"

#include <QString>
#include <atomic>

namespace pw
{

// What fetching one site's robots.txt gave: the rules to apply and a line saying how they came.
struct RobotsFetch {
    RobotsRules rules;
    qint32 statusCode = 0; // of the last answer; 0 when none came
    QString note;          // "robots.txt answered 404: everything allowed", ...
};

// The robots.txt URL of a page URL's origin: "http://host:port/robots.txt"; empty for a URL
// without scheme and host.
QString RobotsTxtUrl(const QString &pageUrl);

// Fetches robots.txt and turns the answer into rules (RFC 9309): 2xx is parsed (its first
// 500 KiB), any other 4xx allows everything, 5xx and no answer disallow everything, up to five
// redirects are followed and more count as unavailable (allow). Uses the options' time-outs,
// user agent and certificate rule, on either stack alike.
RobotsFetch FetchRobotsTxt(const QString &robotsUrl, const FetchOptions &options,
                           const std::atomic<bool> *stopRequested = nullptr);

} // namespace pw
