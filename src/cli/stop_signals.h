#pragma once

#include <atomic>

namespace pw::cli
{

// While alive, SIGINT and SIGTERM set the given stop flag instead of ending the process, so a
// crawl stops the way the STOP button stops it. A second signal ends the process as usual.
class StopOnSignals
{
  public:
    explicit StopOnSignals(std::atomic<bool> &stopFlag);
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals &) = delete;
    StopOnSignals &operator=(const StopOnSignals &) = delete;
};

} // namespace pw::cli
