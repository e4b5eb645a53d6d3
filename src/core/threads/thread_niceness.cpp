#include "threads/thread_niceness.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pw
{

void YieldToInteractiveThreads()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    // On Linux a priority set for a thread id applies to that thread alone. A failure leaves
    // the thread as it was, which is harmless.
    const auto thread = id_t(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, thread);
    setpriority(PRIO_PROCESS, thread, now + 5);
}

} // namespace pw
