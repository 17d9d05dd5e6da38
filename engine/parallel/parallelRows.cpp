#include "engine/parallel/parallelRows.h"

#include <algorithm>
#include <chrono>

#include "engine/parallel/rowPool.h"
#include "platform/spinWait.h"

namespace {
// Scratch rows per helper: enough to keep the helpers busy while the worker waits for
// the user-interface thread to show the progress, and to ride out slow rows.
constexpr int SlotsPerHelper = 16;
// Polling before the worker sleeps on a row that a helper computes.
constexpr std::chrono::microseconds SpinBeforeSleep{60};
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
    TRowPool::Instance().Register(*this);
}

TParallelRows::~TParallelRows() {
    TRowPool::Instance().Unregister(*this);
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
    // Nobody has taken the row: the worker computes it itself rather than wait for a
    // helper that may be busy elsewhere (or may not exist).
    if (TRowPool::Instance().TakeOwn(*this, I)) {
        Compute(I);
        return RowOf(I);
    }
    // A helper computes it; cheap rows follow each other within microseconds, so a
    // short spin saves the worker a sleep and a wake-up per row.
    if (SpinUntil([&] { return RowReady(I, Row); }, SpinBeforeSleep)) return Row;
    TSlot& Slot = SlotOf(I);
    for (;;) {
        const std::int32_t Held = Slot.Row.load(std::memory_order_acquire);
        if (Held == I) return RowOf(I);
        Slot.Row.wait(Held, std::memory_order_acquire);
    }
}

void TParallelRows::Release(std::int32_t I) {
    TRowPool::Instance().ReleaseBefore(*this, I + 1);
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
    if (Stored >= 0 && Stored < FJob.Width) TRowPool::Instance().NoteFault(*this, Row);
    Slot.Stored = Stored;
    Slot.Row.store(static_cast<std::int32_t>(Row), std::memory_order_release);
    Slot.Row.notify_all();
}

void TParallelRows::Finish(std::int64_t Row) {
    TSlot& Slot = SlotOf(Row);
    if (Slot.InProgress == Row) Slot.InProgress = -1;
    --FHelping;
}

void TParallelRows::Close() {
    FClosing = true;
    for (std::int32_t k = 0; k < FSlotCount; ++k)
        FSlots[static_cast<std::size_t>(k)].Abandon.store(true, std::memory_order_relaxed);
}

bool TParallelRows::TakeOwn(std::int64_t Row) {
    if (FNext != Row) return false;
    ++FNext;
    // Once closed, the row is given up at its first pixel.
    SlotOf(Row).Abandon.store(FClosing, std::memory_order_relaxed);
    return true;
}

void TParallelRows::ReleaseBefore(std::int64_t Row) {
    FReleased = Row;
}

// Rows after a faulting one are never shown: the helpers on them give them up at once.
void TParallelRows::NoteFault(std::int64_t Row) {
    if (Row >= FFaultRow) return;
    FFaultRow = Row;
    for (std::int32_t k = 0; k < FSlotCount; ++k) {
        if (FSlots[static_cast<std::size_t>(k)].InProgress > Row)
            FSlots[static_cast<std::size_t>(k)].Abandon.store(true, std::memory_order_relaxed);
    }
}
