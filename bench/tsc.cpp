/*
 * Reads the processor's counter on x86 and the steady clock's count elsewhere; TscHz finds the
 * rate of either.
 */
#include "bench/tsc.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

std::uint64_t ReadTsc() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

double TscHz() {
    using TClock = std::chrono::steady_clock;
    const auto Start = TClock::now();
    const std::uint64_t Ticks = ReadTsc();
    while (TClock::now() - Start < std::chrono::milliseconds(50)) {
    }
    const std::uint64_t Elapsed = ReadTsc() - Ticks;
    // Divides by the time really elapsed, so overrunning 50 ms does no harm: 150 million ticks in
    // 0.05 s give 3e9.
    return static_cast<double>(Elapsed) /
           std::chrono::duration<double>(TClock::now() - Start).count();
}
