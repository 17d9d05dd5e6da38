#pragma once

#include <chrono>

// Polls Done for up to Budget, pausing the processor between polls, and returns whether
// it came true. For waits that usually end within microseconds, where sleeping and
// being woken would cost far more than the wait. About once a microsecond it offers the
// processor to a thread that waits for it, often the very thread being waited for. When
// the process may run on one processor only, the thread being waited for cannot run
// while this one polls, so it returns at once.
template <class TDone> bool SpinUntil(TDone&& Done, std::chrono::microseconds Budget);

// Whether polling can help: the process may run on more than one processor (read once).
bool SpinningHelps();

// Lets a thread that is ready to run on this processor run now; returns at once when
// none is. A thread woken onto a processor that another keeps busy otherwise waits for
// the end of that thread's time slice: milliseconds, longer than a small render.
void OfferProcessor();

// One pause of the processor in a polling loop: it eases the load on the core's other
// hardware thread and on the memory bus.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

template <class TDone> bool SpinUntil(TDone&& Done, std::chrono::microseconds Budget) {
    if (Done()) return true;
    if (!SpinningHelps()) return false;
    using TClock = std::chrono::steady_clock;
    const TClock::time_point Deadline = TClock::now() + Budget;
    for (;;) {
        // The clock is read once per a few dozen pauses (about a microsecond).
        for (int Pause = 0; Pause < 32; ++Pause) {
            CpuRelax();
            if (Done()) return true;
        }
        if (TClock::now() >= Deadline) return false;
        OfferProcessor();
    }
}
