#include "platform/affinity.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

void KeepThreadOnProcessor(unsigned Index) {
#if defined(__linux__)
    cpu_set_t Allowed;
    if (sched_getaffinity(0, sizeof Allowed, &Allowed) != 0) return;
    const int Count = CPU_COUNT(&Allowed);
    if (Count <= 0) return;
    int Wanted = static_cast<int>(Index % static_cast<unsigned>(Count));
    for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu) {
        if (!CPU_ISSET(Cpu, &Allowed) || Wanted-- > 0) continue;
        cpu_set_t One;
        CPU_ZERO(&One);
        CPU_SET(Cpu, &One);
        // A refusal leaves the thread where the system puts it.
        (void)pthread_setaffinity_np(pthread_self(), sizeof One, &One);
        return;
    }
#else
    (void)Index;
#endif
}
