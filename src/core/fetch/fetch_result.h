#pragma once

#include <QString>
#include <vector>

namespace pw
{

// One answer that redirected, on the way to the answer a fetch reports.
struct RedirectHop {
    QString url;
    qint32 statusCode = 0;

    friend bool operator==(const RedirectHop &, const RedirectHop &) = default;
};

// What a fetch saw besides the page itself; -1 and empty where nothing was measured.
struct FetchDetails {
    qint64 firstByteMs = -1;       // until the first byte of the (last) answer
    qint64 totalMs = -1;           // the whole request, redirects included
    qint64 bytesTransferred = -1;  // the body as sent (compressed when it was)
    qint64 bytesDecoded = -1;      // the body once its content coding is undone
    QString contentType;           // Content-Type of the last answer
    QString finalUrl;              // the URL the last answer came from
    QString linkHeader;            // Link header values, joined by ", "
    QString robotsHeader;          // X-Robots-Tag values, joined by ", "
    std::vector<RedirectHop> hops; // the redirects followed before the last answer, in order
};

// What one page fetch reports to its caller.
struct FetchResult {
    QString body;           // text with CR LF after every line; empty when the request failed
    qint32 statusCode = 0;  // see the status constants below; 0 before any answer
    QString redirectTarget; // target of the redirect the request met, or empty
    QString errorMessage;   // message of the failure that ended the request, or empty
    FetchDetails details;
};

// A transfer that has received more than this many (decoded) body bytes is cut off.
inline constexpr qint64 kFetchSizeLimit = 10485760;
// Status of a body cut off at the size limit; shown like 200.
inline constexpr qint32 kStatusTooLarge = 299;
// Status of a request without answer on the first stack and on the second.
inline constexpr qint32 kStatusNoAnswerV1 = -1;
inline constexpr qint32 kStatusNoAnswerV3 = 404;

} // namespace pw
