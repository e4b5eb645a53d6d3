/*
 * Turns a per-second limit into a fixed interval between request starts and records when the next
 * start is allowed.
 */
#include "threads/request_pacer.h"

#include <algorithm>

namespace pw
{

namespace
{

RequestPacer::Clock::duration StartInterval(int maxPerSecond)
{
    if (maxPerSecond <= 0)
        return RequestPacer::Clock::duration::zero();
    // For 4 per second the interval is 0.25 s, converted to the clock's ticks.
    return std::chrono::duration_cast<RequestPacer::Clock::duration>(
        std::chrono::duration<double>(1.0 / maxPerSecond));
}

} // namespace

RequestPacer::RequestPacer(int maxPerSecond) : m_interval(StartInterval(maxPerSecond)) {}

RequestPacer::RequestPacer(int maxPerSecond, Clock::duration minInterval)
    : m_interval(std::max(StartInterval(maxPerSecond), minInterval))
{
}

void RequestPacer::started(Clock::time_point now)
{
    if (limited())
        m_nextStart = now + m_interval;
}

} // namespace pw
