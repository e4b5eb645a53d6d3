#pragma once

#include <chrono>

namespace pw
{

// Spaces the starts of requests so that no more than maxPerSecond start in any second. Not
// thread-safe: its owner calls it under its own lock.
class RequestPacer
{
  public:
    using Clock = std::chrono::steady_clock;

    // maxPerSecond <= 0: no limit.
    explicit RequestPacer(int maxPerSecond);
    // Never faster than one start per minInterval either (a site's Crawl-delay).
    RequestPacer(int maxPerSecond, Clock::duration minInterval);

    bool limited() const { return m_interval != Clock::duration::zero(); }
    // Whether a request may start at that time.
    bool mayStart(Clock::time_point now) const { return !limited() || now >= m_nextStart; }
    // A request started at that time; the next one may start one interval later.
    void started(Clock::time_point now);
    // The first time the next request may start.
    Clock::time_point nextStart() const { return m_nextStart; }

  private:
    Clock::duration m_interval;
    Clock::time_point m_nextStart{};
};

} // namespace pw
