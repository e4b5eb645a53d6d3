#pragma once

#include <QString>

namespace pw
{

// What one page fetch reports to its caller.
struct FetchResult {
    QString body;           // text with CR LF after every line; empty when the request failed
    qint32 statusCode = 0;  // see the status constants below; 0 before any answer
    QString redirectTarget; // target of the redirect the request met, or empty
    QString errorMessage;   // message of the failure that ended the request, or empty
};

// A transfer that has received more than this many (decoded) body bytes is cut off.
inline constexpr qint64 kFetchSizeLimit = 10485760;
// Status of a body cut off at the size limit; shown like 200.
inline constexpr qint32 kStatusTooLarge = 299;
// Status of a request without answer on the first stack and on the second.
inline constexpr qint32 kStatusNoAnswerV1 = -1;
inline constexpr qint32 kStatusNoAnswerV3 = 404;

} // namespace pw
