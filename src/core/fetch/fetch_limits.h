#pragma once

#include "fetch/fetch_options.h"

#include <QString>

// Time limits shared by both stacks.
namespace pw::detail
{

// A time-out of zero or less sets no limit of its own; the cap still counts it as the default.
constexpr qint64 kDefaultTimeoutMs = 10000;

qint64 ConnectTimeoutMs(const FetchOptions &options);
qint64 ResponseTimeoutMs(const FetchOptions &options);

// No request runs longer than the connection time-out plus six times the response time-out.
qint64 RequestCapMs(const FetchOptions &options);
QString RequestCapMessage(qint64 capMs);

// The error of a body cut off at kFetchSizeLimit, fetched or read from a local file.
QString SizeLimitMessage();

} // namespace pw::detail
