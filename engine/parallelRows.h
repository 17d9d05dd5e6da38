#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/renderRow.h"

// The rows of one render, computed ahead by helper threads into a small ring of
// scratch rows and handed to the worker strictly in order. Rows are handed out one at
// a time from a shared counter, since their cost varies wildly near the set; a helper
// runs at most a ring's length ahead of the row the worker waits for. Helpers end when
// the object is destroyed.
class TParallelRows {
  public:
    struct TRow {
        const std::uint32_t* Pixels;
        // Pixels computed before the first fault; the width if none; RowAbandoned if
        // the row was given up after a stop.
        std::int32_t Stored;
    };

    // Threads helpers are started; the worker commits. Once Stop is set,
    // rows in progress are given up: they are never committed.
    TParallelRows(const TRowJob& Job, std::int32_t Height, int Threads,
                  const std::atomic<bool>& Stop);
    ~TParallelRows();
    TParallelRows(const TParallelRows&) = delete;
    TParallelRows& operator=(const TParallelRows&) = delete;

    // Row I, once computed; valid until Release(I). Rows are waited for in order.
    TRow WaitRow(std::int32_t I);
    // Gives row I's scratch row back to the ring.
    void Release(std::int32_t I);

  private:
    struct alignas(64) TSlot {
        std::atomic<std::int32_t> Row{-1}; // the row the scratch row holds, once complete
        std::int32_t Stored = 0;
    };

    void Help();
    bool WaitForSlot(std::int64_t Row);
    bool ComputeAhead();
    void Compute(std::int64_t Row);
    TSlot& SlotOf(std::int64_t Row) { return FSlots[static_cast<std::size_t>(Row % FSlotCount)]; }
    std::uint32_t* PixelsOf(std::int64_t Row);

    const TRowJob FJob;
    const std::atomic<bool>& FStop;
    const std::int32_t FHeight;
    const std::int32_t FSlotCount;
    std::vector<std::uint32_t> FPixels;
    std::unique_ptr<TSlot[]> FSlots;
    std::atomic<std::int64_t> FNext{0};             // the next row nobody has taken
    std::atomic<std::int32_t> FReleased{0};         // rows below this have left the ring
    std::atomic<std::int64_t> FFaultRow{INT64_MAX}; // the first row known to fault
    std::atomic<bool> FAbort{false};
    std::vector<std::thread> FHelpers;
};
