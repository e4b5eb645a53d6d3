/*
 * Runs one HTTP GET through libcurl's multi interface on the calling thread's leased handles and
 * turns what arrives into a TransferOutcome. RunTransferOnce encodes the URL and configures the
 * easy handle. Drive then pumps the transfer while the header and body callbacks fill a
 * TransferState on the stack, and the outcome is built from that state and libcurl's timing info.
 * The callbacks and the loop end a transfer by recording a reason through TransferState::abort. A
 * kept, size-limited body arrives still encoded and is decoded at the end; when that fails,
 * RunTransfer repeats the request with libcurl decoding.
 */
#include "fetch/curl_transfer.h"

#include "fetch/body_decoding.h"
#include "fetch/curl_handles.h"
#include "fetch/fetch_limits.h"
#include "fetch/fetch_result.h"

#include <QList>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <curl/curl.h>

namespace pw::detail
{

namespace
{

using Clock = std::chrono::steady_clock;

// How often the transfer loop looks at the stop flag and the clocks while the socket is quiet.
constexpr int kPollIntervalMs = 20;

// libcurl refuses URLs with blanks or raw non-ASCII bytes; browsers send such paths
// percent-encoded, so do the same after the authority. The host stays as it is for IDN.
QByteArray EncodeRequestUrl(const QString &url)
{
    const QByteArray raw = url.toUtf8();
    qsizetype pathStart = 0;
    const qsizetype schemeEnd = raw.indexOf("://");
    if (schemeEnd >= 0) {
        pathStart = raw.size();
        for (qsizetype i = schemeEnd + 3; i < raw.size(); ++i) {
            if (raw[i] == '/' || raw[i] == '?' || raw[i] == '#') {
                pathStart = i;
                break;
            }
        }
    }
    QByteArray out = raw.left(pathStart);
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = pathStart; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // Only control bytes, the space, DEL and bytes from 0x80 up are escaped; '%' itself
        // passes, so escapes already in the URL stay as they are.
        if (c <= 0x20 || c >= 0x7F) {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0x0F]);
        } else {
            out.append(char(c));
        }
    }
    return out;
}

QByteArray SanitisedHeaderValue(const QString &value)
{
    // CR and LF become spaces so the value stays on one header line.
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// Shared by the header and body callbacks (through their userdata pointer) and by Drive, and it
// lives on RunTransferOnce's stack for the whole transfer. current is the head being read;
// lastHead and heads hold the heads completed so far.
struct TransferState {
    const TransferRequest &request;
    // The body arrives as sent and is decoded when complete; else libcurl decodes it on the way.
    const bool decodeWhole;
    CURL *easy = nullptr;
    ResponseHead current;
    QByteArray currentCoding; // Content-Encoding values of the current response
    bool inBody = false;
    ResponseHead lastHead;
    std::vector<ResponseHead> heads;
    ContentCoding coding = ContentCoding::Identity; // of the last head
    // The body's coding is one for libcurl: the request is to be made again with its decoding.
    bool leaveToLibcurl = false;
    QByteArray body;
    qint64 bodyBytes = 0;
    Clock::time_point lastData{};
    bool aborted = false;
    TransferEnd abortEnd = TransferEnd::Failed;
    QString abortMessage;

    TransferState(const TransferRequest &r, bool whole) : request(r), decodeWhole(whole) {}

    // Keeps only the first reason, so a later stop or error in the same transfer does not
    // overwrite what ended it.
    void abort(TransferEnd end, const QString &message)
    {
        if (aborted)
            return;
        aborted = true;
        abortEnd = end;
        abortMessage = message;
    }
    // A null flag pointer means the request cannot be stopped.
    bool stopRequested() const { return request.stopRequested && request.stopRequested->load(); }
};

void StartResponse(TransferState &s, const QByteArray &statusLine)
{
    // A new status line starts a new response (interim 1xx, redirect or final), so the body of an
    // earlier response is dropped and the body always belongs to the last one.
    s.current = ResponseHead{};
    s.current.statusLine = statusLine;
    s.currentCoding.clear();
    // The code is the second blank-separated token: "HTTP/1.1 404 Not Found" gives 404, while a
    // status line with a single token leaves it 0.
    const QList<QByteArray> parts = statusLine.split(' ');
    if (parts.size() >= 2)
        s.current.code = parts[1].toLong();
    s.inBody = false;
    s.body.clear();
}

// Returns false when the transfer must end here.
bool FinishHead(TransferState &s)
{
    // Called on the blank line that ends a head; from here until the next status line, header
    // lines are trailers.
    s.inBody = true;
    char *effective = nullptr;
    // The effective URL and the redirect count are read at this moment, so each head records the
    // URL it answered and how many relocations preceded it.
    if (curl_easy_getinfo(s.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        s.current.url = effective;
    curl_easy_getinfo(s.easy, CURLINFO_REDIRECT_COUNT, &s.current.relocations);
    s.lastHead = s.current;
    s.heads.push_back(s.current);
    // Parsed from all Content-Encoding values gathered for this head; it decides how HandleBody
    // limits and keeps the body.
    s.coding = ParseContentCoding(s.currentCoding);
    if (!s.request.checkHead)
        return true;
    const QString refusal = s.request.checkHead(s.current);
    if (refusal.isEmpty())
        return true;
    // Returning false makes HandleHeader return 0, which libcurl takes as a write error and ends
    // the transfer; the outcome reports the refusal recorded here.
    s.abort(TransferEnd::Refused, refusal);
    return false;
}

// libcurl calls this once per header line, including every status line and the empty line that
// closes each head; any return other than length aborts the transfer.
size_t HandleHeader(TransferState &s, char *data, size_t size, size_t count)
{
    const size_t length = size * count;
    // Header lines count as data for the idle time-out in Drive.
    s.lastData = Clock::now();
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        StartResponse(s, line);
        return length;
    }
    if (s.inBody) // trailers of a chunked body
        return length;
    if (line.isEmpty())
        return FinishHead(s) ? length : 0;
    const qsizetype colon = line.indexOf(':');
    // Lines without a colon, or starting with one, are skipped.
    if (colon <= 0)
        return length;
    const QByteArray name = line.left(colon).trimmed().toLower();
    // Repeated Content-Encoding values are joined by commas, and Link and X-Robots-Tag values by
    // ", ", in arrival order.
    if (name == "content-type")
        s.current.contentType = line.mid(colon + 1).trimmed();
    else if (name == "content-encoding")
        s.currentCoding += (s.currentCoding.isEmpty() ? "" : ",") + line.mid(colon + 1);
    else if (name == "location")
        s.current.location = line.mid(colon + 1).trimmed();
    else if (name == "link")
        s.current.link += (s.current.link.isEmpty() ? "" : ", ") + line.mid(colon + 1).trimmed();
    else if (name == "x-robots-tag")
        s.current.robotsTag +=
            (s.current.robotsTag.isEmpty() ? "" : ", ") + line.mid(colon + 1).trimmed();
    return length;
}

// libcurl calls this for each chunk of body data. Returning 0 ends the transfer with a write
// error, after the reason has been recorded through abort.
size_t HandleBody(TransferState &s, char *data, size_t size, size_t count)
{
    const size_t length = size * count;
    s.lastData = Clock::now();
    if (s.stopRequested()) {
        s.abort(TransferEnd::Stopped, QStringLiteral("The request was stopped."));
        return 0;
    }
    // With decodeWhole on, a coding that ParseContentCoding marks as Other cannot be decoded here.
    // The first chunk therefore ends this transfer, and RunTransfer repeats it with libcurl
    // decoding.
    if (s.decodeWhole && s.coding == ContentCoding::Other) {
        s.leaveToLibcurl = true;
        s.abort(TransferEnd::Failed, QStringLiteral("The content coding is left to libcurl."));
        return 0;
    }
    s.bodyBytes += qint64(length);
    // When decoding whole, the counted bytes are still encoded, so the limit comes from
    // EncodedByteLimit for the coding; otherwise libcurl has already decoded them and
    // kFetchSizeLimit applies as is.
    const qint64 keptLimit =
        s.decodeWhole ? EncodedByteLimit(s.coding, kFetchSizeLimit) : kFetchSizeLimit;
    // Without sizeLimited the count still grows but nothing is cut.
    if (s.request.sizeLimited && s.bodyBytes > keptLimit) {
        s.abort(TransferEnd::SizeLimit, SizeLimitMessage());
        return 0;
    }
    // Without keepBody the bytes are only counted, for the size limit.
    if (s.request.keepBody) {
        const qsizetype needed = s.body.size() + qsizetype(length);
        // Example with the limit at 10485760: a capacity of 8 MiB with 8.1 MiB needed doubles to
        // 16 MiB and is then cut to the limit, while 64 KiB with 70 KiB needed grows to 128 KiB.
        // needed is never cut, so one append always fits.
        if (needed > s.body.capacity()) {
            // Grow by doubling, but never past the size limit: the limit bounds the memory.
            qsizetype grown = std::max(needed, s.body.capacity() * 2);
            if (s.request.sizeLimited)
                grown = std::min<qsizetype>(grown, std::max<qsizetype>(needed, keptLimit));
            s.body.reserve(grown);
        }
        s.body.append(data, qsizetype(length));
    }
    return length;
}

// No exception may cross libcurl's C frames: one ends the transfer instead.
template <typename Fn> size_t Guarded(void *userdata, Fn fn)
{
    // userdata is the TransferState passed as HEADERDATA and WRITEDATA in Configure.
    auto &s = *static_cast<TransferState *>(userdata);
    try {
        return fn(s);
    } catch (const std::exception &e) {
        s.abort(TransferEnd::Failed, QString::fromUtf8(e.what()));
    } catch (...) {
        s.abort(TransferEnd::Failed, QStringLiteral("Unexpected error while receiving."));
    }
    // Zero differs from the data length, so libcurl ends the transfer; the reason is already in
    // the state.
    return 0;
}

size_t OnHeader(char *data, size_t size, size_t count, void *userdata)
{
    return Guarded(userdata, [&](TransferState &s) { return HandleHeader(s, data, size, count); });
}

size_t OnBody(char *data, size_t size, size_t count, void *userdata)
{
    return Guarded(userdata, [&](TransferState &s) { return HandleBody(s, data, size, count); });
}

void Configure(CURL *easy, const TransferRequest &request, const QByteArray &url,
               const QByteArray &agent, char *errorBuffer, TransferState *state)
{
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    // Only http and https are allowed, for the first request and for every redirect libcurl
    // follows.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // No signals: fetches run on many threads. Quick exit: a stop during a slow name lookup
    // must not wait for the lookup thread to finish.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    if (!agent.isEmpty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.constData());
    // Advertises gzip and deflate. Whether libcurl also decodes them depends on the next option,
    // which is off when the body is decoded whole, so the write callback then sees encoded bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, state->decodeWhole ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    // With redirects off, the redirect limit is 0 as well.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.followRedirects ? request.maxRedirects : 0L);
    if (request.connectTimeoutMs > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    // The loop below ends the request at its limit with its own message; this is a backstop.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.totalLimitMs + 1000));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, request.verifyCertificates ? 1L : 0L);
    // 2 checks the host name against the certificate; 0 turns both checks off.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, request.verifyCertificates ? 2L : 0L);
    // The minimum (TLS 1.0) and the maximum (TLS 1.2) are ORed into one value, as
    // CURLOPT_SSLVERSION takes them.
    if (request.legacyTls)
        curl_easy_setopt(easy, CURLOPT_SSLVERSION,
                         long(CURL_SSLVERSION_TLSv1_0) | long(CURL_SSLVERSION_MAX_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Both callbacks get the same TransferState as userdata.
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, state);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state);
}

// Drives the transfer until it ends, checking the stop flag and the clocks in between.
void Drive(CURLM *multi, TransferState &s)
{
    const TransferRequest &request = s.request;
    const Clock::time_point start = Clock::now();
    // The deadline is one second earlier than libcurl's own time-out from Configure, so normally
    // this loop ends an overlong request with request.totalLimitMessage.
    const Clock::time_point deadline = start + std::chrono::milliseconds(request.totalLimitMs);
    const auto idleLimit = std::chrono::milliseconds(request.idleTimeoutMs);
    bool requestSent = false;
    for (;;) {
        int running = 0;
        // Does whatever work the sockets allow without blocking and reports how many transfers
        // still run; the callbacks run inside this call.
        const CURLMcode code = curl_multi_perform(multi, &running);
        if (code != CURLM_OK) {
            s.abort(TransferEnd::Failed, QString::fromUtf8(curl_multi_strerror(code)));
            return;
        }
        // Zero running means libcurl finished, with success or error, and queued a message for
        // curl_multi_info_read; aborted means a callback ended the transfer.
        if (running == 0 || s.aborted)
            return;
        const Clock::time_point now = Clock::now();
        if (s.stopRequested()) {
            s.abort(TransferEnd::Stopped, QStringLiteral("The request was stopped."));
            return;
        }
        if (now >= deadline) {
            s.abort(TransferEnd::Failed, request.totalLimitMessage);
            return;
        }
        // The idle clock starts only once libcurl reports a pretransfer time, that is, once the
        // request is about to be sent; connecting is left to the connect time-out. Example: with
        // an idle limit of 10000 ms and the last data at 3 s, the transfer may run until 13 s.
        if (request.idleTimeoutMs > 0) {
            if (!requestSent) {
                curl_off_t pretransfer = 0;
                curl_easy_getinfo(s.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
                if (pretransfer > 0) {
                    requestSent = true;
                    s.lastData = now;
                }
            } else if (now - s.lastData >= idleLimit) {
                s.abort(TransferEnd::Failed,
                        QStringLiteral("Read timed out: no data arrived for %1 ms.")
                            .arg(request.idleTimeoutMs));
                return;
            }
        }
        // Waits up to kPollIntervalMs for socket activity, so even on a silent connection the stop
        // flag and the clocks are checked about every 20 ms.
        curl_multi_poll(multi, nullptr, 0, kPollIntervalMs, nullptr);
    }
}

QString CurlMessage(CURLcode code, const char *errorBuffer)
{
    // The error buffer holds libcurl's detailed text when libcurl wrote one; otherwise the generic
    // text for the code is used.
    if (errorBuffer[0] != '\0')
        return QString::fromUtf8(errorBuffer).trimmed();
    return QString::fromUtf8(curl_easy_strerror(code));
}

} // namespace

QByteArray SchemeOf(const QByteArray &url)
{
    const QByteArray trimmed = url.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c == ':')
            return i > 0 ? trimmed.left(i).toLower() : QByteArray();
        if (i == 0 ? !alpha
                   : !(alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
            return {};
    }
    return {};
}

namespace
{

// One request. *leftToLibcurl tells that its body must be fetched again for libcurl to decode.
TransferOutcome RunTransferOnce(const TransferRequest &request, bool decodeWhole,
                                bool *leftToLibcurl)
{
    *leftToLibcurl = false;
    TransferOutcome outcome;
    const QByteArray url = EncodeRequestUrl(request.url);
    const QByteArray scheme = SchemeOf(url);
    // An empty scheme passes this check and is left to libcurl.
    if (!scheme.isEmpty() && scheme != "http" && scheme != "https") {
        outcome.error =
            QStringLiteral("Only http and https addresses can be fetched: %1").arg(request.url);
        return outcome;
    }
    // A stop set before the request starts returns at once, without leasing handles.
    if (request.stopRequested && request.stopRequested->load()) {
        outcome.end = TransferEnd::Stopped;
        outcome.error = QStringLiteral("The request was stopped.");
        return outcome;
    }

    // Declared before the handles: libcurl may still use them while the lease detaches.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TransferState state(request, decodeWhole);
    const QByteArray agent = SanitisedHeaderValue(request.userAgent);
    CurlHandleLease handles;
    if (!handles.valid()) {
        outcome.error = QStringLiteral("The HTTP client could not be created.");
        return outcome;
    }
    // FinishHead queries the effective URL through state.easy, so it must be set before the
    // transfer runs.
    state.easy = handles.easy();
    Configure(handles.easy(), request, url, agent, errorBuffer, &state);
    // All options are set before attach adds the easy handle to the multi handle; Drive's first
    // perform starts the transfer.
    if (!handles.attach()) {
        outcome.error = QStringLiteral("The HTTP client could not start the request.");
        return outcome;
    }
    Drive(handles.multi(), state);

    CURLcode result = CURLE_OK;
    bool done = false;
    int queued = 0;
    // Drains every queued message; only the DONE message for this lease's easy handle supplies the
    // result, and without it the outcome reports no result.
    while (CURLMsg *message = curl_multi_info_read(handles.multi(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handles.easy()) {
            result = message->data.result;
            done = true;
        }
    }

    outcome.head = state.lastHead;
    outcome.heads = std::move(state.heads);
    // libcurl reports these times in microseconds, so 1234567 becomes 1234 ms.
    curl_off_t micros = 0;
    if (curl_easy_getinfo(handles.easy(), CURLINFO_STARTTRANSFER_TIME_T, &micros) == CURLE_OK)
        outcome.firstByteMs = qint64(micros / 1000);
    if (curl_easy_getinfo(handles.easy(), CURLINFO_TOTAL_TIME_T, &micros) == CURLE_OK)
        outcome.totalMs = qint64(micros / 1000);
    curl_off_t downloaded = 0;
    if (curl_easy_getinfo(handles.easy(), CURLINFO_SIZE_DOWNLOAD_T, &downloaded) == CURLE_OK)
        outcome.bytesTransferred = qint64(downloaded);
    // An abort recorded by a callback or by Drive wins over libcurl's result, which is then only
    // the write error that the callback's 0 return caused.
    if (state.aborted) {
        outcome.end = state.abortEnd;
        outcome.error = state.abortMessage;
    } else if (!done) {
        outcome.end = TransferEnd::Failed;
        outcome.error = QStringLiteral("The request ended without a result.");
    } else if (result == CURLE_OK && decodeWhole) {
        // DecodeBody undoes the coding on the still-encoded body, again capped at kFetchSizeLimit
        // decoded bytes.
        switch (DecodeBody(state.coding, state.body, kFetchSizeLimit, &outcome.body)) {
        case DecodeEnd::Done:
            outcome.end = TransferEnd::Complete;
            break;
        case DecodeEnd::TooLarge:
            outcome.end = TransferEnd::SizeLimit;
            outcome.error = SizeLimitMessage();
            break;
        case DecodeEnd::Undecodable:
            // outcome.end stays Failed with no error text, and RunTransfer replaces this outcome
            // with a second transfer.
            state.leaveToLibcurl = true;
            break;
        }
    } else if (result == CURLE_OK) {
        outcome.end = TransferEnd::Complete;
        outcome.body = std::move(state.body);
    } else {
        // Too many redirects is kept apart from other errors; every other libcurl error counts as
        // Failed, with libcurl's message.
        outcome.end = result == CURLE_TOO_MANY_REDIRECTS ? TransferEnd::TooManyRedirects
                                                         : TransferEnd::Failed;
        outcome.error = CurlMessage(result, errorBuffer);
    }
    *leftToLibcurl = state.leaveToLibcurl;
    return outcome;
}

} // namespace

FetchDetails DetailsOf(const TransferOutcome &outcome)
{
    FetchDetails details;
    details.firstByteMs = outcome.firstByteMs;
    details.totalMs = outcome.totalMs;
    details.bytesTransferred = outcome.bytesTransferred;
    // Only a complete transfer has the whole decoded body, so only then is its size reported as
    // decoded bytes.
    if (outcome.end == TransferEnd::Complete)
        details.bytesDecoded = outcome.body.size();
    details.contentType = QString::fromUtf8(outcome.head.contentType);
    details.finalUrl = QString::fromUtf8(outcome.head.url);
    details.linkHeader = QString::fromUtf8(outcome.head.link);
    details.robotsHeader = QString::fromUtf8(outcome.head.robotsTag);
    // A redirecting head before the last one was followed (interim 1xx heads are no hops);
    // with too many redirects the last one redirected too.
    const size_t count = outcome.heads.size();
    // Example: heads 100, 301, 302 and 200 give hops for 301 and 302, while heads 301, 301 and 301
    // ending in TooManyRedirects give three hops.
    for (size_t i = 0; i < count; ++i) {
        const ResponseHead &head = outcome.heads[i];
        const bool last = i + 1 == count;
        if (head.code < 300 || head.code >= 400 ||
            (last && outcome.end != TransferEnd::TooManyRedirects))
            continue;
        details.hops.push_back({QString::fromUtf8(head.url), qint32(head.code)});
    }
    return details;
}

TransferOutcome RunTransfer(const TransferRequest &request)
{
    // Bodies that are kept are decoded whole once they are in. A coding that is not decoded
    // here, or a body that is not one clean stream (cut short, bytes after it), is fetched once
    // more with libcurl decoding it, so that its own rules for such bodies apply.
    const bool decodeWhole = request.keepBody && request.sizeLimited;
    bool leftToLibcurl = false;
    // Only a run with decodeWhole on can set leftToLibcurl, and the repeat runs with it off. So
    // there are at most two transfers, and the second outcome replaces the first entirely.
    TransferOutcome outcome = RunTransferOnce(request, decodeWhole, &leftToLibcurl);
    if (leftToLibcurl)
        outcome = RunTransferOnce(request, false, &leftToLibcurl);
    return outcome;
}

} // namespace pw::detail
