#pragma once

#include <QtGlobal>
#include <ctime>

namespace pw
{

// CPU time the calling thread has used, in microseconds: what a piece of work costs, apart
// from the time it waited.
inline qint64 ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace pw
