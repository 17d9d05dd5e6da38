#include "engine/parallelRows.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/fpu.h"

namespace {
// Scratch rows per thread: enough to keep the helpers busy while the worker waits for
// the user-interface thread to show each row's progress, and to ride out slow rows.
constexpr int SlotsPerThread = 16;
// About 20 microseconds of polling before the worker sleeps on a row.
constexpr int SpinsBeforeSleep = 2000;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
} // namespace

TParallelRows::TParallelRows(const TRowJob& Job, std::int32_t Height, int Threads,
                             const std::atomic<bool>& Stop)
    : FJob(Job), FStop(Stop), FHeight(Height),
      FSlotCount(static_cast<std::int32_t>(
          std::min<std::int64_t>(Height, static_cast<std::int64_t>(Threads) * SlotsPerThread))),
      FPixels(static_cast<std::size_t>(FSlotCount) * static_cast<std::size_t>(Job.Width)),
      FSlots(new TSlot[static_cast<std::size_t>(FSlotCount)]) {
    // One helper per thread: the worker itself only commits rows, so that a finished
    // row is never held back while the worker is busy with a slow one of its own.
    FHelpers.reserve(static_cast<std::size_t>(std::max(Threads, 0)));
    for (int k = 0; k < Threads; ++k) {
        try {
            FHelpers.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            break; // fewer helpers; with none, the worker computes every row itself
        }
    }
}

TParallelRows::~TParallelRows() {
    // The sentinel wakes every helper waiting for a free slot; seeing it, they also see
    // the abort flag stored before it.
    FAbort.store(true, std::memory_order_relaxed);
    FReleased.store(std::numeric_limits<std::int32_t>::max(), std::memory_order_release);
    FReleased.notify_all();
    for (std::thread& Helper : FHelpers)
        Helper.join();
}

std::uint32_t* TParallelRows::PixelsOf(std::int64_t Row) {
    return FPixels.data() +
           static_cast<std::size_t>(Row % FSlotCount) * static_cast<std::size_t>(FJob.Width);
}

TParallelRows::TRow TParallelRows::WaitRow(std::int32_t I) {
    TSlot& Slot = SlotOf(I);
    // Cheap rows follow each other within microseconds: a short spin saves the worker
    // a sleep and a wake-up per row, which would otherwise bound the whole render.
    for (int Spin = 0; Spin < SpinsBeforeSleep; ++Spin) {
        if (Slot.Row.load(std::memory_order_acquire) == I) return {PixelsOf(I), Slot.Stored};
        CpuRelax();
    }
    for (;;) {
        const std::int32_t Held = Slot.Row.load(std::memory_order_acquire);
        if (Held == I) return {PixelsOf(I), Slot.Stored};
        if (!FHelpers.empty() || !ComputeAhead()) Slot.Row.wait(Held, std::memory_order_acquire);
    }
}

void TParallelRows::Release(std::int32_t I) {
    FReleased.store(I + 1, std::memory_order_release);
    FReleased.notify_all();
}

// Takes and computes one row on the worker, if one is free within the ring, when no
// helper could be started. Only the worker releases slots, so it never waits for one.
bool TParallelRows::ComputeAhead() {
    const std::int64_t Limit = std::min<std::int64_t>(
        FHeight, FReleased.load(std::memory_order_relaxed) + static_cast<std::int64_t>(FSlotCount));
    std::int64_t Row = FNext.load(std::memory_order_relaxed);
    while (Row < Limit) {
        if (FNext.compare_exchange_weak(Row, Row + 1, std::memory_order_relaxed)) {
            Compute(Row);
            return true;
        }
    }
    return false;
}

void TParallelRows::Help() {
    SetRenderFpuMode();
    for (;;) {
        const std::int64_t Row = FNext.fetch_add(1, std::memory_order_relaxed);
        if (Row >= FHeight || !WaitForSlot(Row)) return;
        // Rows after a faulting one are never shown; every row before it is still
        // computed by whoever took it.
        if (Row > FFaultRow.load(std::memory_order_relaxed)) return;
        Compute(Row);
    }
}

bool TParallelRows::WaitForSlot(std::int64_t Row) {
    for (;;) {
        const std::int32_t Released = FReleased.load(std::memory_order_acquire);
        if (FAbort.load(std::memory_order_relaxed)) return false;
        if (Row < static_cast<std::int64_t>(Released) + FSlotCount) return true;
        FReleased.wait(Released, std::memory_order_acquire);
    }
}

void TParallelRows::Compute(std::int64_t Row) {
    TSlot& Slot = SlotOf(Row);
    Slot.Stored = RenderRow(FJob, static_cast<std::uint32_t>(Row), PixelsOf(Row), &FStop);
    if (Slot.Stored >= 0 && Slot.Stored < FJob.Width) {
        std::int64_t Known = FFaultRow.load(std::memory_order_relaxed);
        while (Row < Known && !FFaultRow.compare_exchange_weak(Known, Row)) {
        }
    }
    Slot.Row.store(static_cast<std::int32_t>(Row), std::memory_order_release);
    Slot.Row.notify_all();
}
