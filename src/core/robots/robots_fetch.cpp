/*
 * Fetches one robots.txt with the crawl's transfer settings and turns the way the transfer ended
 * into rules and a note. FetchRobotsTxt builds a TransferRequest from the FetchOptions and runs it
 * through CatchAll. FromOutcome then chooses the rules by the ending and the status code. Every
 * ending without a complete answer goes to Unreachable, which is also the fallback CatchAll is
 * given.
 */
#include "robots/robots_fetch.h"

#include "fetch/curl_transfer.h"
#include "fetch/fetch_limits.h"
#include "urls/url_rules.h"

namespace pw
{

namespace
{

// Used both as the request's redirect limit and in the note of a TooManyRedirects ending.
constexpr long kRobotsRedirects = 5;

RobotsFetch Unreachable(const QString &why)
{
    // Status 0, since no answer is counted.
    return {RobotsRules::DisallowAll(), 0,
            QStringLiteral("robots.txt could not be fetched (%1): everything disallowed").arg(why)};
}

RobotsFetch FromOutcome(const detail::TransferOutcome &outcome, const QStringList &tokens)
{
    // Read before the switch, so a TooManyRedirects note carries the code of the last answer.
    const qint32 code = qint32(outcome.head.code);
    switch (outcome.end) {
    case detail::TransferEnd::Complete:
        if (code >= 200 && code < 300)
            return {RobotsRules::Parse(outcome.body, tokens), code,
                    QStringLiteral("robots.txt answered %1").arg(code)};
        // Any other completed code, such as 404 or a 1xx, falls through to allow-all below.
        if (code >= 500)
            return {RobotsRules::DisallowAll(), code,
                    QStringLiteral("robots.txt answered %1: everything disallowed").arg(code)};
        // 4xx, and a redirect without a place to go: unavailable.
        return {RobotsRules::AllowAll(), code,
                QStringLiteral("robots.txt answered %1: everything allowed").arg(code)};
    case detail::TransferEnd::TooManyRedirects:
        return {RobotsRules::AllowAll(), code,
                QStringLiteral("robots.txt redirected more than %1 times: everything allowed")
                    .arg(kRobotsRedirects)};
    // These endings report status 0 and disallow everything, giving the transfer's error text as
    // the reason.
    case detail::TransferEnd::SizeLimit:
    case detail::TransferEnd::Refused:
    case detail::TransferEnd::Failed:
    case detail::TransferEnd::Stopped:
        break;
    }
    return Unreachable(outcome.error);
}

} // namespace

QString RobotsTxtUrl(const QString &pageUrl)
{
    const QString origin = UrlSchemeHost(pageUrl);
    // An empty origin gives an empty URL, which RobotsGate treats as not checkable.
    return origin.isEmpty() ? QString() : origin + QStringLiteral("/robots.txt");
}

RobotsFetch FetchRobotsTxt(const QString &robotsUrl, const FetchOptions &options,
                           const std::atomic<bool> *stopRequested)
{
    detail::TransferRequest request;
    request.url = robotsUrl;
    request.userAgent = options.userAgent;
    request.followRedirects = true;
    request.maxRedirects = kRobotsRedirects;
    request.verifyCertificates = options.verifyCertificates;
    request.connectTimeoutMs = detail::ConnectTimeoutMs(options);
    request.idleTimeoutMs = detail::ResponseTimeoutMs(options);
    request.totalLimitMs = detail::RequestCapMs(options);
    request.totalLimitMessage = detail::RequestCapMessage(request.totalLimitMs);
    request.stopRequested = stopRequested;
    // Taken from the user agent once, before the transfer, and handed to Parse with the body.
    const QStringList tokens = RobotsProductTokens(options.userAgent);
    return detail::CatchAll<RobotsFetch>(
        [&] { return FromOutcome(detail::RunTransfer(request), tokens); }, &Unreachable);
}

} // namespace pw
