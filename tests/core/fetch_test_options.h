#pragma once

#include "fetch/fetch_options.h"

#include <QElapsedTimer>

// Fetch options for tests: short time-outs, so that failures end quickly.
namespace pw::test
{

inline pw::FetchOptions TestFetchOptions(HttpStack stack, int connectMs = 1500,
                                         int responseMs = 1500)
{
    pw::FetchOptions options;
    options.httpStack = stack;
    options.connectionTimeoutMs = connectMs;
    options.responseTimeoutMs = responseMs;
    options.userAgent = QStringLiteral("PagewardenTest/1.0");
    return options;
}

inline const char *StackName(HttpStack stack)
{
    return stack == HttpStack::V1 ? "V1" : "V3";
}

} // namespace pw::test
