#pragma once

#include "fetch/fetch_result.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <vector>

// One HTTP/1.1 GET on libcurl, shared by both stacks and the status probes. The calls made on
// one thread share that thread's libcurl handles and keep connections open between them (see
// curl_handles.h); nothing of a request itself (options, callbacks, buffers) outlives its call,
// and nothing is shared between threads.
namespace pw::detail
{

// The head of one response as it arrived (the last one when relocations were followed).
struct ResponseHead {
    long code = 0;
    QByteArray statusLine;  // "HTTP/1.1 404 Not Found", trimmed
    QByteArray contentType; // value of the Content-Type header, or empty
    QByteArray location;    // value of the Location header, or empty
    QByteArray link;        // values of the Link headers, joined by ", "
    QByteArray robotsTag;   // values of the X-Robots-Tag headers, joined by ", "
    QByteArray url;         // the URL this response answered
    long relocations = 0;   // relocations followed before this response
};

// Decides at the end of every response head whether the transfer may go on. An empty text
// means yes; any other text ends the transfer as refused, with that text as its message.
using HeadCheck = std::function<QString(const ResponseHead &)>;

struct TransferRequest {
    QString url;
    QString userAgent;
    bool followRedirects = false;
    long maxRedirects = 0;
    bool legacyTls = false; // offer TLS 1.0 to 1.2 only
    bool verifyCertificates = true;
    qint64 connectTimeoutMs = 0; // name lookup, connection and TLS handshake; 0: no own limit
    qint64 idleTimeoutMs = 0;    // longest wait for data once the request is sent; 0: none
    qint64 totalLimitMs = 0;     // the whole request; must be positive
    QString totalLimitMessage;   // the error message when totalLimitMs runs out
    bool keepBody = true;        // buffer the body of the current response
    bool sizeLimited = true;     // cut the transfer past kFetchSizeLimit decoded bytes
    const std::atomic<bool> *stopRequested = nullptr;
    HeadCheck checkHead;
};

enum class TransferEnd {
    Complete, // the last response arrived whole
    Failed,   // no whole answer: lookup, connection, TLS, time-out, broken transfer
    TooManyRedirects,
    Refused,   // checkHead refused to go on
    SizeLimit, // cut off past the size limit
    Stopped,   // the stop flag was set
};

struct TransferOutcome {
    TransferEnd end = TransferEnd::Failed;
    ResponseHead head;               // the last complete response head; code 0 when none arrived
    QByteArray body;                 // body of that response (empty unless keepBody)
    QString error;                   // why the transfer did not complete, or empty
    std::vector<ResponseHead> heads; // every complete response head, in order
    qint64 firstByteMs = -1;         // libcurl's start-transfer time, redirects included
    qint64 totalMs = -1;
    qint64 bytesTransferred = -1; // body bytes of the last response as they came
};

// The details of a transfer for the fetch result: times, sizes, the last head's headers and
// the responses that redirected before it.
FetchDetails DetailsOf(const TransferOutcome &outcome);

TransferOutcome RunTransfer(const TransferRequest &request);

// Runs fn, turning anything it throws into a result without answer, so that callers of the
// fetcher never see an exception. fn returns R; failure(message) builds the R for an error.
template <typename R, typename Fn, typename Failure> R CatchAll(Fn fn, Failure failure)
{
    try {
        return fn();
    } catch (const std::exception &e) {
        return failure(QString::fromUtf8(e.what()));
    } catch (...) {
        return failure(QStringLiteral("Unexpected error during the request."));
    }
}

// The scheme of a URL or URL reference in lower case, or empty when it has none.
QByteArray SchemeOf(const QByteArray &url);

} // namespace pw::detail
