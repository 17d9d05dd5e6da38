#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/parallel/rowSource.h"
#include "engine/render/renderRow.h"

// The rows of one render, computed ahead by the program's helper pool into a small ring
// of scratch rows and handed to the worker strictly in order. Rows are handed out one
// at a time, since their cost varies wildly near the set; a helper runs at most a
// ring's length ahead of the row the worker waits for. A row nobody has taken yet when
// the worker needs it is computed by the worker itself, so a render also ends without
// any helper.
class TParallelRows : private TRowSource {
  public:
    struct TRow {
        const std::uint32_t* Pixels;
        // Pixels computed before the first fault; the width if none; RowAbandoned if
        // the row was given up after a stop.
        std::int32_t Stored;
    };

    // At most Helpers helpers work on this render at once. Once Stop is set, rows in
    // progress are given up: they are never committed. Once a row is known to fault,
    // no row after it is started or continued.
    TParallelRows(const TRowJob& Job, std::int32_t Height, int Helpers,
                  const std::atomic<bool>& Stop);
    ~TParallelRows();
    TParallelRows(const TParallelRows&) = delete;
    TParallelRows& operator=(const TParallelRows&) = delete;

    // Row I, once computed; valid until a release of it. Rows are waited for in order.
    TRow WaitRow(std::int32_t I);
    // Row I if it is computed already (the row after the last one waited for or found).
    bool RowReady(std::int32_t I, TRow& Row);
    // Gives the scratch rows of row I and of every row before it back to the ring.
    void Release(std::int32_t I);

  private:
    struct alignas(64) TSlot {
        std::atomic<std::int32_t> Row{-1}; // the row the scratch row holds, once complete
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
    std::uint32_t* PixelsOf(std::int64_t Row);
    TRow RowOf(std::int32_t I);

    const TRowJob FJob;
    const std::atomic<bool>& FStop;
    const std::int32_t FHeight;
    const std::int32_t FSlotCount;
    const int FMaxHelpers;
    // Left unfilled: a row is read only where it has been computed, and filling the whole
    // ring first cost a noticeable part of a small render.
    std::unique_ptr<std::uint32_t[]> FPixels;
    std::unique_ptr<TSlot[]> FSlots;
    // Hand-out state, under the pool's lock.
    std::int64_t FNext = 0;             // the next row nobody has taken
    std::int64_t FReleased = 0;         // rows below this have left the ring
    std::int64_t FFaultRow = INT64_MAX; // the first row known to fault
    int FHelping = 0;                   // helpers computing a row of this render
    bool FClosing = false;
};
