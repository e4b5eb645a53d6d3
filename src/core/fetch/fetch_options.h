#pragma once

#include "model/records.h"

#include <QString>

namespace pw
{

// What a fetch needs to know: which HTTP stack, its time-outs, the user agent and whether the
// server's certificate is checked. The crawl and the status check fill it from their options.
struct FetchOptions {
    HttpStack httpStack = HttpStack::V1;
    int connectionTimeoutMs = 10000;
    int responseTimeoutMs = 10000;
    QString userAgent;
    bool verifyCertificates = true;
};

} // namespace pw
