#include "engine/rows/renderTables.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>

#include "engine/rows/rowJob.h"
#include "platform/fpu.h"

std::int32_t MapColumns(const TRowJob& Job, std::vector<long double>& X) {
    X.assign(static_cast<std::size_t>(std::max(Job.Width, 0)), 0.0L);
    for (std::int32_t j = 0; j < Job.Width; ++j) {
        // Keeps each column's mapping behind the test of the one before.
        long double J = j;
        asm volatile("" : "+m"(J) : : "memory");
        long double x = J / Job.SX + Job.XMin;
        asm volatile("" : "+m"(x) : : "memory");
        if (std::fetestexcept(FpuFaultFlags)) return j;
        X[static_cast<std::size_t>(j)] = x;
    }
    return Job.Width;
}

std::size_t TColourTable::Capacity(std::uint32_t N, std::size_t Pixels) {
    const std::size_t Most = std::clamp<std::size_t>(Pixels, 4096, std::size_t{1} << 20);
    return std::bit_ceil(std::min<std::size_t>(static_cast<std::size_t>(N) + 1, Most));
}

TColourTable::TColourTable(const TGrad& Grad, std::uint32_t N, std::size_t Pixels)
    : FGrad(Grad), FN(N), FScale(static_cast<long double>(N)), FMask(Capacity(N, Pixels) - 1),
      FEntries(std::make_unique<std::atomic<std::uint64_t>[]>(FMask + 1)) {}

std::uint32_t TColourTable::SampleStep(std::uint32_t M) const {
    std::atomic<std::uint64_t>& Entry = FEntries[M & FMask];
    const std::uint64_t Key = static_cast<std::uint64_t>(M) + 1;
    // The fraction exactly as the routines and the paired kernel compute it.
    const long double t = M == FN ? 1.0L : static_cast<long double>(M) / FScale;
    const std::uint32_t Pixel = GradPixel(FGrad, t);
    // A flag raised before (the pixel faults anyway) or by the sampling: not kept, so
    // that every later use of this step computes it, and faults, as it would without.
    if (std::fetestexcept(FpuFaultFlags) == 0)
        Entry.store(Key << 32 | Pixel, std::memory_order_relaxed);
    return Pixel;
}

std::uint32_t TColourTable::Pixel(long double t) const {
    // Quiet comparisons only: no flag is raised here whatever t holds.
    if (t == 1.0L) return PixelOfStep(FN);
    if (FN != 0 && std::isgreaterequal(t, 0.0L) && std::isless(t, 1.0L)) {
        // t = M / N correctly rounded gives t * N within M * 2^-63 of M (M < 2^31), so
        // rounding recovers M; the division confirms it bit for bit.
        const long long M = std::llrint(t * FScale);
        if (M < FN && static_cast<long double>(M) / FScale == t)
            return PixelOfStep(static_cast<std::uint32_t>(M));
    }
    return GradPixel(FGrad, t);
}
