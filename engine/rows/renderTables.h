#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rows/gradient.h"

struct TRowJob;

// The plane x of every column, Job.XMin + j / Job.SX, into X (resized to the width).
// Stops at the first column whose mapping raises a floating-point fault and returns it
// (its entry and those after it are not written, and the flags are left raised);
// returns the width when every column is mapped. The fault flags must be clear on entry.
std::int32_t MapColumns(const TRowJob& Job, std::vector<long double>& X);

// The pixels of a render's escape fractions, GradPixel(Grad, M / N) for M in 0 .. N
// (M = N is the fraction 1.0 of a point that never escapes), each computed the first
// time it is asked for and kept if computing it raised no fault. Holds at most
// Capacity(N, Pixels) entries; steps that share an entry take turns in it. Safe to
// use from several threads at once.
class TColourTable {
  public:
    TColourTable(const TGrad& Grad, std::uint32_t N, std::size_t Pixels);

    // GradPixel(Grad, M / N), or GradPixel(Grad, 1.0) for M = N; M must not exceed N.
    std::uint32_t PixelOfStep(std::uint32_t M) const {
        const std::uint64_t Held = FEntries[M & FMask].load(std::memory_order_relaxed);
        if (Held >> 32 == static_cast<std::uint64_t>(M) + 1)
            return static_cast<std::uint32_t>(Held);
        return SampleStep(M);
    }

    // GradPixel(Grad, t), bit for bit and with the same faults, for any t.
    std::uint32_t Pixel(long double t) const;

    // The number of entries held for limit N in a render of Pixels pixels: enough for
    // every step while N is below the pixel count (or 4096), never over 2^20.
    static std::size_t Capacity(std::uint32_t N, std::size_t Pixels);

  private:
    // PixelOfStep for a step whose entry does not hold it: samples it, and keeps it.
    std::uint32_t SampleStep(std::uint32_t M) const;

    const TGrad& FGrad;
    std::uint32_t FN;
    long double FScale; // N
    std::size_t FMask;
    // Each entry: (M + 1) in the high half, the pixel in the low half; 0 when empty.
    std::unique_ptr<std::atomic<std::uint64_t>[]> FEntries;
};
