/*
 * Turns a FetchOptions into the millisecond limits and error texts that both stacks use, with
 * non-positive time-outs meaning no limit of their own.
 */
#include "fetch/fetch_limits.h"

#include "fetch/fetch_result.h"

namespace pw::detail
{

qint64 ConnectTimeoutMs(const FetchOptions &options)
{
    return options.connectionTimeoutMs > 0 ? options.connectionTimeoutMs : 0;
}

qint64 ResponseTimeoutMs(const FetchOptions &options)
{
    return options.responseTimeoutMs > 0 ? options.responseTimeoutMs : 0;
}

qint64 RequestCapMs(const FetchOptions &options)
{
    // Example: the defaults give 10000 + 6 × 10000 = 70000 ms, and connection 0 with response 2000
    // gives 10000 + 12000 = 22000 ms.
    const qint64 connect =
        options.connectionTimeoutMs > 0 ? options.connectionTimeoutMs : kDefaultTimeoutMs;
    const qint64 response =
        options.responseTimeoutMs > 0 ? options.responseTimeoutMs : kDefaultTimeoutMs;
    return connect + 6 * response;
}

QString RequestCapMessage(qint64 capMs)
{
    return QStringLiteral("The request was cancelled after %1 ms (the connection time-out plus "
                          "six times the response time-out) before the answer was complete.")
        .arg(capMs);
}

QString SizeLimitMessage()
{
    return QStringLiteral("The content is larger than %1 bytes; the transfer was cut off.")
        .arg(kFetchSizeLimit);
}

} // namespace pw::detail
