/*
 * Starts the work at once and then removes the caller's current processor from the new thread's
 * set; if the processors cannot be told or fewer than two are allowed, the set stays as inherited.
 */
#include "HelperThread.h"

#include <pthread.h>
#include <sched.h>

namespace environment {

std::thread StartHelperThread(std::function<void()> work)
{
    std::thread thread(std::move(work));
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return thread;
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(here, &allowed))
        return thread;
    CPU_CLR(here, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
    return thread;
}

} // namespace environment
