#pragma once

#include "model/records.h"
#include "statuscheck/response_code_checker.h"

namespace pw
{

// ProbeStatus with the stack, time-outs, user agent and certificate checks of these options.
StatusProbe ChosenStackProbe(const CrawlOptions &options);

} // namespace pw
