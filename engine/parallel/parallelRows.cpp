#include "engine/parallel/parallelRows.h"

#include <algorithm>

#include "engine/parallel/rowPool.h"
#include "engine/rows/pixelbuffer.h"
#include "platform/spinWait.h"
#include "platform/threadTunables.h"

TParallelRows::TParallelRows(const TRowJob& Job, std::int32_t Height, int Helpers,
                             const std::atomic<bool>& Stop, std::uint32_t* Bits)
    : FJob(Job), FStop(Stop), FHeight(std::max(Height, 0)),
      FSlotCount(static_cast<std::int32_t>(std::clamp<std::int64_t>(
          std::max<std::int64_t>(static_cast<std::int64_t>(Helpers) * RowSlotsPerHelper,
                                 MinRowSlots),
          1, std::max(Height, 1)))),
      FMaxHelpers(std::max(Helpers, 0)), FBits(Bits),
      FSaved(new std::uint32_t[static_cast<std::size_t>(FSlotCount) *
                               static_cast<std::size_t>(std::max(Job.Width, 0))]),
      FSlots(new TSlot[static_cast<std::size_t>(FSlotCount)]) {
    TRowPool::Instance().Register(*this);
}

// Left early (by an exception), the render keeps the rows released.
TParallelRows::~TParallelRows() {
    if (!FEnded) End(static_cast<std::int32_t>(FReleased), 0);
}

std::uint32_t* TParallelRows::SavedOf(std::int64_t Row) {
    return FSaved.get() +
           static_cast<std::size_t>(Row % FSlotCount) * static_cast<std::size_t>(FJob.Width);
}

std::uint32_t* TParallelRows::RowOf(std::int64_t Row) {
    return BufferRow(FBits, FJob.Width, FHeight, static_cast<std::int32_t>(Row));
}

bool TParallelRows::RowReady(std::int32_t I, std::int32_t& Stored) {
    const TSlot& Slot = SlotOf(I);
    if (Slot.Row.load(std::memory_order_acquire) != I) return false;
    Stored = Slot.Stored;
    return true;
}

std::int32_t TParallelRows::WaitRow(std::int32_t I) {
    std::int32_t Stored = 0;
    if (RowReady(I, Stored)) return Stored;
    // Nobody has taken the row: the worker computes it itself rather than wait for a
    // helper that may be busy elsewhere (or may not exist).
    if (TRowPool::Instance().TakeOwn(*this, I)) {
        Compute(I);
        return SlotOf(I).Stored;
    }
    // A helper computes it; cheap rows follow each other within microseconds, so a
    // short spin saves the worker a sleep and a wake-up per row.
    if (SpinUntil([&] { return RowReady(I, Stored); }, RowWaitSpin)) return Stored;
    TSlot& Slot = SlotOf(I);
    for (;;) {
        const std::int32_t Held = Slot.Row.load(std::memory_order_acquire);
        if (Held == I) return Slot.Stored;
        Slot.Row.wait(Held, std::memory_order_acquire);
    }
}

void TParallelRows::End(std::int32_t Row, std::int32_t Kept) {
    TRowPool::Instance().Unregister(*this);
    FEnded = true;
    // Rows from FNext on were never taken; rows before Row are final.
    const std::int32_t Width = FJob.Width;
    for (std::int64_t Taken = Row; Taken < FNext; ++Taken) {
        const std::int32_t From = Taken == Row ? Kept : 0;
        std::copy(SavedOf(Taken) + From, SavedOf(Taken) + Width, RowOf(Taken) + From);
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
    std::uint32_t* const Pixels = RowOf(Row);
    std::copy_n(Pixels, FJob.Width, SavedOf(Row));
    const std::int32_t Stored =
        RenderRow(FJob, static_cast<std::uint32_t>(Row), Pixels, &Slot.Abandon, &FStop);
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
