// The first HTTP stack: no redirects followed, -1 for a request without answer, a per-read
// time-out, TLS 1.0 to 1.2, and the body decoded by its declared character set.
#include "fetch/body_text.h"
#include "fetch/curl_transfer.h"
#include "fetch/fetch_limits.h"
#include "fetch/fetcher.h"
#include "urls/url_rules.h"

namespace pw
{

namespace
{

bool IsRedirect(const detail::ResponseHead &head)
{
    // A 3xx without a Location header, such as 304, is not a redirect here and is handled like any
    // other answer below 400.
    return head.code >= 300 && head.code < 400 && !head.location.isEmpty();
}

// The location as recorded: a root-relative one on the requested server, a scheme-relative one
// with the requested scheme, anything else unchanged (resolved later against the page).
QString RecordedLocation(const QString &url, const QByteArray &location)
{
    const QString text = QString::fromUtf8(location);
    if (text.startsWith(QLatin1String("//")))
        return QString::fromLatin1(detail::SchemeOf(url.toUtf8())) + QLatin1Char(':') + text;
    if (text.startsWith(QLatin1Char('/')))
        return UrlSchemeHost(url) + text;
    return text;
}

// A redirect may point anywhere, but this program speaks only http and https.
QString RefuseForeignRedirect(const detail::ResponseHead &head)
{
    if (!IsRedirect(head))
        return {};
    const QByteArray scheme = detail::SchemeOf(head.location);
    if (scheme.isEmpty() || scheme == "http" || scheme == "https")
        return {};
    return QStringLiteral("Redirect to a %1 address refused: %2")
        .arg(QString::fromLatin1(scheme), QString::fromUtf8(head.location));
}

QString DecodeDeclaredBody(const QByteArray &body, const QByteArray &contentType)
{
    QString text;
    // The charset in Content-Type is tried first, then one that MetaCharset finds in the body.
    // DecodeUndeclared is used when neither is given or DecodeWithCharset rejects both.
    if (DecodeWithCharset(body, CharsetFromContentType(contentType), &text))
        return text;
    if (DecodeWithCharset(body, MetaCharset(body), &text))
        return text;
    return DecodeUndeclared(body);
}

detail::TransferRequest V1Request(const QString &url, const FetchOptions &options)
{
    detail::TransferRequest request;
    request.url = url;
    request.userAgent = options.userAgent;
    request.followRedirects = false;
    request.legacyTls = true;
    request.verifyCertificates = options.verifyCertificates;
    request.connectTimeoutMs = detail::ConnectTimeoutMs(options);
    request.idleTimeoutMs = detail::ResponseTimeoutMs(options);
    // The whole request is capped at RequestCapMs, while the response time-out serves as the idle
    // limit between reads.
    request.totalLimitMs = detail::RequestCapMs(options);
    request.totalLimitMessage = detail::RequestCapMessage(request.totalLimitMs);
    return request;
}

FetchResult Fetch(const QString &url, const FetchOptions &options,
                  const std::atomic<bool> *stopRequested)
{
    detail::TransferRequest request = V1Request(url, options);
    request.stopRequested = stopRequested;
    request.checkHead = &RefuseForeignRedirect;
    const detail::TransferOutcome outcome = detail::RunTransfer(request);

    FetchResult result;
    result.details = detail::DetailsOf(outcome);
    // A complete answer keeps its code and a refusal keeps the code of the refused head. The size
    // limit gives kStatusTooLarge, and every other end gives kStatusNoAnswerV1.
    switch (outcome.end) {
    case detail::TransferEnd::Complete:
        result.statusCode = qint32(outcome.head.code);
        // A redirect or an error answer carries no body; only answers below 400 that are not
        // redirects are decoded and get CR LF line breaks.
        if (IsRedirect(outcome.head))
            result.redirectTarget = RecordedLocation(url, outcome.head.location);
        else if (outcome.head.code >= 400)
            result.errorMessage = QString::fromUtf8(outcome.head.statusLine);
        else
            result.body =
                NormaliseLineBreaks(DecodeDeclaredBody(outcome.body, outcome.head.contentType));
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
    case detail::TransferEnd::TooManyRedirects:
    case detail::TransferEnd::Stopped:
        result.statusCode = kStatusNoAnswerV1;
        result.errorMessage = outcome.error;
        break;
    }
    return result;
}

QString Probe(const QString &url, const FetchOptions &options)
{
    detail::TransferRequest request = V1Request(url, options);
    // The body is neither kept nor limited, so it is only counted, decodeWhole is off and
    // RunTransfer makes exactly one transfer.
    request.keepBody = false;
    request.sizeLimited = false;
    const detail::TransferOutcome outcome = detail::RunTransfer(request);
    // Only a complete transfer reports its code, as text; every other end, like any exception,
    // gives kStatusNoAnswerV1.
    if (outcome.end == detail::TransferEnd::Complete)
        return QString::number(outcome.head.code);
    return QString::number(kStatusNoAnswerV1);
}

} // namespace

FetchResult FetchPageV1(const QString &url, const FetchOptions &options,
                        const std::atomic<bool> *stopRequested)
{
    // CatchAll turns an exception from the fetch into a result without answer: status
    // kStatusNoAnswerV1, with the exception's text as message.
    return detail::CatchAll<FetchResult>([&] { return Fetch(url, options, stopRequested); },
                                         [](const QString &message) {
                                             FetchResult failed;
                                             failed.statusCode = kStatusNoAnswerV1;
                                             failed.errorMessage = message;
                                             return failed;
                                         });
}

QString ProbeStatusV1(const QString &url, const FetchOptions &options)
{
    return detail::CatchAll<QString>(
        [&] { return Probe(url, options); },
        [](const QString &) { return QString::number(kStatusNoAnswerV1); });
}

} // namespace pw
