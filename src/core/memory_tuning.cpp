/*
 * Applies the allocator limits the header describes through mallopt, on glibc only; on any other C
 * library the call does nothing.
 */
#include "memory_tuning.h"

#include <cstdlib> // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pw
{

void TuneMemoryForCrawling()
{
#if defined(__GLIBC__)
    constexpr int kTrimThreshold = 64 * 1024 * 1024;
    constexpr int kMapThreshold = 16 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
#endif
}

} // namespace pw
