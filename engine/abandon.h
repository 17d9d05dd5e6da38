#pragma once

#include <atomic>
#include <cstdint>

// Whether the row being computed on this thread is still wanted. A thread that computes
// rows points RowAbandon at a flag that is set when its row is given up (a stop, or a
// fault in an earlier row); the formula routines look at it every AbandonInterval
// iterations and return early once it is set. The caller then tests AbandonRequested()
// again and gives the pixel up without storing it, so an early return never changes a
// stored result.
inline thread_local const std::atomic<bool>* RowAbandon = nullptr;

// Iterations between two looks at the flag: a few microseconds of work.
constexpr std::uint32_t AbandonInterval = 1024;

inline bool AbandonRequested() {
    const std::atomic<bool>* Flag = RowAbandon;
    return Flag != nullptr && Flag->load(std::memory_order_relaxed);
}
