// The second HTTP stack: up to five relocations followed, 404 for a request without answer, the
// whole request limited by the connection time-out, and the body read as UTF-8 first.
#include "fetch/body_text.h"
#include "fetch/curl_transfer.h"
#include "fetch/fetch_limits.h"
#include "fetch/fetcher.h"

#include <curl/curl.h>

namespace pw
{

namespace
{

// This one count sets libcurl's redirect limit, bounds the relocations that IsRelocation vets and
// appears in the too-many-redirects message.
constexpr long kMaxRelocations = 5;

bool IsRelocation(const detail::ResponseHead &head)
{
    // Only a 3xx answer that carries a Location header, and only while fewer than kMaxRelocations
    // relocations have been followed, counts as one to vet. The answer that arrives after the
    // fifth relocation is passed by CheckRelocation without resolving its target.
    return head.code >= 300 && head.code < 400 && !head.location.isEmpty() &&
           head.relocations < kMaxRelocations;
}

// The location made absolute against the URL it answered, as the client will follow it.
QByteArray ResolveLocation(const QByteArray &base, const QByteArray &location)
{
    // When the handle cannot be made, the empty result leads CheckRelocation to report an invalid
    // location.
    CURLU *handle = curl_url();
    if (!handle)
        return {};
    QByteArray resolved;
    char *text = nullptr;
    // The base URL is set first, so that libcurl resolves a relative Location against it when the
    // second URL is set. CURLU_NON_SUPPORT_SCHEME lets an address with any scheme parse, so that
    // CheckRelocation can refuse it by name rather than call it invalid.
    if (curl_url_set(handle, CURLUPART_URL, base.constData(), CURLU_NON_SUPPORT_SCHEME) ==
            CURLUE_OK &&
        curl_url_set(handle, CURLUPART_URL, location.constData(), CURLU_NON_SUPPORT_SCHEME) ==
            CURLUE_OK &&
        curl_url_get(handle, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        resolved = text;
    }
    // curl_free returns at once on a null pointer, so this also runs when no text was produced.
    curl_free(text);
    curl_url_cleanup(handle);
    return resolved;
}

// Checks a relocation before it is followed; records its target through *target when given.
QString CheckRelocation(const detail::ResponseHead &head, QString *target)
{
    if (!IsRelocation(head))
        return {};
    // head.url is the address that gave this answer, so each hop resolves against the hop before
    // it.
    const QByteArray resolved = ResolveLocation(head.url, head.location);
    if (resolved.isEmpty())
        return QStringLiteral("Invalid redirect location: %1")
            .arg(QString::fromUtf8(head.location));
    const QByteArray scheme = detail::SchemeOf(resolved);
    if (scheme != "http" && scheme != "https")
        return QStringLiteral("Redirect to a %1 address refused: %2")
            .arg(QString::fromLatin1(scheme), QString::fromUtf8(resolved));
    // Set only for a relocation that passes. On a chain of relocations each one overwrites it, so
    // the last target followed is what remains.
    if (target)
        *target = QString::fromUtf8(resolved);
    // An empty text lets the transfer go on; a non-empty one carries the reason for refusing.
    return {};
}

detail::TransferRequest V3Request(const QString &url, const FetchOptions &options)
{
    // The whole request lives within the connection time-out (or the cap when there is none).
    qint64 limit = detail::ConnectTimeoutMs(options);
    QString message =
        QStringLiteral("The request did not complete within the connection time-out of %1 ms.")
            .arg(limit);
    // A connection time-out of zero means none is set. The request cap then takes its place, along
    // with its own message.
    if (limit == 0) {
        limit = detail::RequestCapMs(options);
        message = detail::RequestCapMessage(limit);
    }
    detail::TransferRequest request;
    request.url = url;
    request.userAgent = options.userAgent;
    request.followRedirects = true;
    request.maxRedirects = kMaxRelocations;
    request.verifyCertificates = options.verifyCertificates;
    request.connectTimeoutMs = limit;
    // Connect and total limits are the same number. With a 10000 ms connection time-out, a body
    // still arriving after 10 s is cut off as well.
    request.totalLimitMs = limit;
    request.totalLimitMessage = message;
    return request;
}

QString TooManyRelocationsMessage()
{
    return QStringLiteral("Too many redirects: stopped after %1 relocations.").arg(kMaxRelocations);
}

FetchResult Fetch(const QString &url, const FetchOptions &options,
                  const std::atomic<bool> *stopRequested)
{
    FetchResult result;
    detail::TransferRequest request = V3Request(url, options);
    request.stopRequested = stopRequested;
    // The lambda refers to result by reference. That holds because RunTransfer runs and ends
    // before Fetch returns.
    request.checkHead = [&result](const detail::ResponseHead &head) {
        return CheckRelocation(head, &result.redirectTarget);
    };
    const detail::TransferOutcome outcome = detail::RunTransfer(request);
    result.details = detail::DetailsOf(outcome);

    switch (outcome.end) {
    case detail::TransferEnd::Complete: {
        // This is the code of the final answer, after every relocation that was followed.
        const long code = outcome.head.code;
        result.statusCode = qint32(code);
        // This client treats every answer of 400 and above as a failure, except that 401 and
        // 407 keep their body.
        if (code >= 400 && code != 401 && code != 407)
            result.errorMessage = QString::fromUtf8(outcome.head.statusLine);
        else
            result.body = NormaliseLineBreaks(DecodeUndeclared(outcome.body));
        break;
    }
    case detail::TransferEnd::TooManyRedirects:
        // Keeps the code of the last 3xx answer, which was not followed.
        result.statusCode = qint32(outcome.head.code);
        result.errorMessage = TooManyRelocationsMessage();
        break;
    case detail::TransferEnd::Refused:
        result.statusCode = qint32(outcome.head.code);
        result.errorMessage = outcome.error;
        break;
    case detail::TransferEnd::SizeLimit:
        result.statusCode = kStatusTooLarge;
        result.errorMessage = outcome.error;
        break;
    case detail::TransferEnd::Failed:
    case detail::TransferEnd::Stopped:
        // A failed or stopped transfer gets this stack's no-answer status instead of any code seen
        // so far.
        result.statusCode = kStatusNoAnswerV3;
        result.errorMessage = outcome.error;
        break;
    }
    return result;
}

QString Probe(const QString &url, const FetchOptions &options)
{
    detail::TransferRequest request = V3Request(url, options);
    // The body is neither kept nor size-limited, and stopRequested is never set here, so a probe
    // cannot be stopped early.
    request.keepBody = false;
    request.sizeLimited = false;
    request.checkHead = [](const detail::ResponseHead &head) {
        return CheckRelocation(head, nullptr);
    };
    const detail::TransferOutcome outcome = detail::RunTransfer(request);
    switch (outcome.end) {
    case detail::TransferEnd::Complete:
    case detail::TransferEnd::TooManyRedirects:
    case detail::TransferEnd::Refused:
        // A refused relocation still reports its own 3xx code rather than a failure.
        return QString::number(outcome.head.code);
    default:
        return QString::number(kStatusNoAnswerV3);
    }
}

} // namespace

FetchResult FetchPageV3(const QString &url, const FetchOptions &options,
                        const std::atomic<bool> *stopRequested)
{
    // Anything caught while fetching becomes the same no-answer result a failed transfer gives,
    // carrying the message.
    return detail::CatchAll<FetchResult>([&] { return Fetch(url, options, stopRequested); },
                                         [](const QString &message) {
                                             FetchResult failed;
                                             failed.statusCode = kStatusNoAnswerV3;
                                             failed.errorMessage = message;
                                             return failed;
                                         });
}

QString ProbeStatusV3(const QString &url, const FetchOptions &options)
{
    return detail::CatchAll<QString>(
        [&] { return Probe(url, options); },
        [](const QString &) { return QString::number(kStatusNoAnswerV3); });
}

} // namespace pw
