#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/parallel/rowSource.h"
#include "engine/rows/renderRow.h"

// The rows of one render, computed by the program's helper pool straight into the
// picture and handed to the worker strictly in order. Rows are handed out one at a
// time, since their cost varies wildly near the set. What a row held before is kept in
// a small ring of scratch rows until the row is released, so that End can put it back;
// a helper runs at most a ring's length ahead of the rows released. A row nobody has
// taken yet when the worker needs it is computed by the worker itself, so a render also
// ends without any helper.
class TParallelRows final : private TRowSource {
  public:
    // At most Helpers helpers work on this render at once. Row I (from the top) is
    // computed into Bits, a buffer of Height rows of the job's width stored bottom-up.
    // Once Stop is set, rows in progress are given up, their pixels partly written. Once
    // a row is known to fault, no row after it is started or continued.
    TParallelRows(const TRowJob& Job, std::int32_t Height, int Helpers,
                  const std::atomic<bool>& Stop, std::uint32_t* Bits);
    ~TParallelRows();
    TParallelRows(const TParallelRows&) = delete;
    TParallelRows& operator=(const TParallelRows&) = delete;

    // The pixels of row I computed before its first fault (the width if none; RowAbandoned
    // if the row was given up after a stop), once the row is done. Rows are waited for
    // in order, each less than a ring's length after the last released.
    std::int32_t WaitRow(std::int32_t I);
    // The same for row I if it is done already (the row after the last one waited for or
    // found).
    bool RowReady(std::int32_t I, std::int32_t& Stored);
    // Row I and every row before it are final: they leave the ring.
    void Release(std::int32_t I);
    // Rows done but not released, at most.
    std::int32_t RingLength() const { return FSlotCount; }
    // Waits until no helper computes a row any more, then puts back what the buffer held
    // in every row from Row on (Row is not before the rows released), but the first
    // Kept pixels of Row. Nothing is computed afterwards.
    void End(std::int32_t Row, std::int32_t Kept);

  private:
    struct alignas(64) TSlot {
        std::atomic<std::int32_t> Row{-1}; // the row computed here, once done
        std::int32_t Stored = 0;
        std::atomic<bool> Abandon{false}; // the row in progress here is not wanted
        std::int64_t InProgress = -1;     // the row a helper computes here
    };

    // The pool's side (under its lock, but Compute).
    bool CanTake() const override;
    std::int64_t Take() override;
    void Compute(std::int64_t Row) override;
    void Finish(std::int64_t Row) override;
    bool Idle() const override { return FHelping == 0; }
    void Close() override;
    bool TakeOwn(std::int64_t Row) override;
    void ReleaseBefore(std::int64_t Row) override;
    void NoteFault(std::int64_t Row) override;

    TSlot& SlotOf(std::int64_t Row) { return FSlots[static_cast<std::size_t>(Row % FSlotCount)]; }
    std::uint32_t* SavedOf(std::int64_t Row);
    std::uint32_t* RowOf(std::int64_t Row);

    const TRowJob FJob;
    const std::atomic<bool>& FStop;
    const std::int32_t FHeight;
    const std::int32_t FSlotCount;
    const int FMaxHelpers;
    std::uint32_t* const FBits;
    std::unique_ptr<std::uint32_t[]> FSaved; // what each row of the ring held before
    std::unique_ptr<TSlot[]> FSlots;
    bool FEnded = false;
    // Hand-out state, under the pool's lock.
    std::int64_t FNext = 0;             // the next row nobody has taken
    std::int64_t FReleased = 0;         // rows below this have left the ring
    std::int64_t FFaultRow = INT64_MAX; // the first row known to fault
    int FHelping = 0;                   // helpers computing a row of this render
    bool FClosing = false;
};
