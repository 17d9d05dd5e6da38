#include "platform/affinity.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

#if defined(__linux__)
namespace {
// The mask of the process's main thread, which the program never pins: a helper kept to
// one processor still sees every processor the process may use.
bool ProcessMask(cpu_set_t& Allowed) {
    return sched_getaffinity(getpid(), sizeof Allowed, &Allowed) == 0;
}
} // namespace
#endif

int AllowedProcessorCount() {
#if defined(__linux__)
    cpu_set_t Allowed;
    if (ProcessMask(Allowed)) {
        const int Count = CPU_COUNT(&Allowed);
        if (Count > 0) return Count;
    }
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void KeepThreadOnProcessor(unsigned Index) {
#if defined(__linux__)
    cpu_set_t Allowed;
    if (!ProcessMask(Allowed)) return;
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
