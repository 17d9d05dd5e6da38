#include "engine/parallel/parallelRows.h"

#include <algorithm>

#include "engine/parallel/rowPool.h"

namespace {
// Scratch rows per helper: enough to keep the helpers busy while the worker waits for
// the user-interface thread to show the progress, and to ride out slow rows.
constexpr int SlotsPerHelper = 16;
// About 20 microseconds of polling before the worker sleeps on a row.
constexpr int SpinsBeforeSleep = 2000;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
} // namespace

TParallelRows::TParallelRows(const TRowJob& Job, std::int32_t Height, int Helpers,
                             const std::atomic<bool>& Stop)
    : FJob(Job), FStop(Stop), FHeight(std::max(Height, 0)),
      FSlotCount(static_cast<std::int32_t>(
          std::clamp<std::int64_t>(static_cast<std::int64_t>(std::max(Helpers, 1)) * SlotsPerHelper,
                                   1, std::max(Height, 1)))),
      FMaxHelpers(std::max(Helpers, 0)),
      FPixels(new std::uint32_t[static_cast<std::size_t>(FSlotCount) *
                                static_cast<std::size_t>(std::max(Job.Width, 0))]),
      FSlots(new TSlot[static_cast<std::size_t>(FSlotCount)]) {
    TRowPool::Instance().Register(this);
}

TParallelRows::~TParallelRows() {
    TRowPool::Instance().Unregister(this);
}

std::uint32_t* TParallelRows::PixelsOf(std::int64_t Row) {
    return FPixels.get() +
           static_cast<std::size_t>(Row % FSlotCount) * static_cast<std::size_t>(FJob.Width);
}

TParallelRows::TRow TParallelRows::RowOf(std::int32_t I) {
    return {PixelsOf(I), SlotOf(I).Stored};
}

bool TParallelRows::RowReady(std::int32_t I, TRow& Row) {
    if (SlotOf(I).Row.load(std::memory_order_acquire) != I) return false;
    Row = RowOf(I);
    return true;
}

TParallelRows::TRow TParallelRows::WaitRow(std::int32_t I) {
    TRow Row;
    if (RowReady(I, Row)) return Row;
    bool Mine = false;
    {
        // Nobody has taken the row: the worker computes it itself rather than wait
        // for a helper that may be busy elsewhere (or may not exist).
        std::unique_lock Lock(TRowPool::Instance().Mutex, std::defer_lock);
        LockBriefly(Lock);
        if (FNext == I) {
            ++FNext;
            SlotOf(I).Abandon.store(false, std::memory_order_relaxed);
            Mine = true;
        }
    }
    if (Mine) {
        Compute(I);
        return RowOf(I);
    }
    // A helper computes it; cheap rows follow each other within microseconds, so a
    // short spin saves the worker a sleep and a wake-up per row.
    TSlot& Slot = SlotOf(I);
    for (int Spin = 0; Spin < SpinsBeforeSleep; ++Spin) {
        if (RowReady(I, Row)) return Row;
        CpuRelax();
    }
    for (;;) {
        const std::int32_t Held = Slot.Row.load(std::memory_order_acquire);
        if (Held == I) return RowOf(I);
        Slot.Row.wait(Held, std::memory_order_acquire);
    }
}

void TParallelRows::Release(std::int32_t I) {
    TRowPool& Pool = TRowPool::Instance();
    std::unique_lock Lock(Pool.Mutex, std::defer_lock);
    LockBriefly(Lock);
    FReleased = I + 1;
    if (CanTake()) Pool.RowsAvailable();
}

bool TParallelRows::CanTake() const {
    return !FClosing && !FStop.load(std::memory_order_relaxed) && FNext < FHeight &&
           FNext < FReleased + FSlotCount && FNext < FFaultRow && FHelping < FMaxHelpers;
}

std::int64_t TParallelRows::Take() {
    const std::int64_t Row = FNext++;
    TSlot& Slot = SlotOf(Row);
    Slot.Abandon.store(false, std::memory_order_relaxed);
    Slot.InProgress = Row;
    ++FHelping;
    return Row;
}

void TParallelRows::Compute(std::int64_t Row) {
    TSlot& Slot = SlotOf(Row);
    const std::int32_t Stored =
        RenderRow(FJob, static_cast<std::uint32_t>(Row), PixelsOf(Row), &Slot.Abandon, &FStop);
    if (Stored >= 0 && Stored < FJob.Width) NoteFault(Row);
    Slot.Stored = Stored;
    Slot.Row.store(static_cast<std::int32_t>(Row), std::memory_order_release);
    Slot.Row.notify_all();
}

// Rows after a faulting one are never shown: the helpers on them give them up at once.
void TParallelRows::NoteFault(std::int64_t Row) {
    std::lock_guard Lock(TRowPool::Instance().Mutex);
    if (Row >= FFaultRow) return;
    FFaultRow = Row;
    for (std::int32_t k = 0; k < FSlotCount; ++k) {
        if (FSlots[static_cast<std::size_t>(k)].InProgress > Row)
            FSlots[static_cast<std::size_t>(k)].Abandon.store(true, std::memory_order_relaxed);
    }
}
