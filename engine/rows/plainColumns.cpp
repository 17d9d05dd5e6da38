#include "engine/rows/plainColumns.h"

#include <algorithm>
#include <cfenv>

#include "engine/formulas/abandon.h"
#include "engine/rows/renderTables.h"
#include "platform/fpu.h"

namespace {

// Pixels computed between two looks at the fault flags where none is raised; a look
// costs about as much as a pixel that escapes within a few steps.
constexpr std::int32_t Batch = 32;

// The pixel of column j at the row's y.
inline long double ResultOf(const TRowJob& Job, std::int32_t j, long double y) {
    long double x;
    if (j < Job.ColumnsMapped) {
        x = Job.ColumnX[j];
    } else {
        // Pins the conversion behind the previous pixel's test, so that no mapping
        // of this pixel is computed before that test has been taken.
        long double J = j;
        asm volatile("" : "+m"(J) : : "memory");
        x = J / Job.SX + Job.XMin;
    }
    long double t = Job.Formula(Job.Iterations, x, y, Job.X0, Job.Y0);
    asm volatile("" : "+m"(t));
    return t;
}

inline std::uint32_t PixelOf(const TRowJob& Job, long double t) {
    return Job.Colours != nullptr ? Job.Colours->Pixel(t) : GradPixel(*Job.Grad, t);
}

inline bool Abandoned(const std::atomic<bool>* Abandon) {
    return AbandonRequested() || (Abandon != nullptr && Abandon->load(std::memory_order_relaxed));
}

// Columns [From, To) with a look at the flags after each pixel, from flags as they were
// before the first of them.
std::int32_t PixelByPixel(const TRowJob& Job, long double y, std::uint32_t* Row, std::int32_t From,
                          std::int32_t To, const std::atomic<bool>* Abandon) {
    for (std::int32_t j = From; j < To; ++j) {
        if (Abandoned(Abandon)) return RowAbandoned;
        const long double t = ResultOf(Job, j, y);
        // A routine that saw a flag returned early: its result means nothing.
        if (AbandonRequested()) return RowAbandoned;
        const std::uint32_t Pixel = PixelOf(Job, t);
        if (std::fetestexcept(FpuFaultFlags)) return j;
        Row[j] = Pixel;
    }
    return To;
}

} // namespace

std::int32_t RenderPlainColumns(const TRowJob& Job, std::uint32_t I, std::uint32_t* Row,
                                std::int32_t From, std::int32_t To,
                                const std::atomic<bool>* Abandon) {
    if (From >= To) return To;
    // The row's y is the same for every pixel. The flags are sticky and tested after each
    // pixel, so a fault in mapping it ends the row at its first pixel, with the same
    // flags as had that pixel mapped y itself.
    long double Ii = I;
    asm volatile("" : "+m"(Ii) : : "memory");
    long double y = Ii / Job.SY + Job.YMin;
    asm volatile("" : "+m"(y) : : "memory");
    if (std::fetestexcept(FpuFaultFlags)) return PixelByPixel(Job, y, Row, From, To, Abandon);
    // A batch of pixels at a time with one look at the flags: the results, stored only
    // where it finds none raised, are those of the look after each pixel. Where it finds
    // one, the batch is done again with a look after each pixel, from the flags it
    // started with (the values, and so the flags, of the routines depend on their
    // operands only), to find the pixel that faults.
    std::uint32_t Pixels[Batch];
    for (std::int32_t Begin = From; Begin < To; Begin += Batch) {
        const std::int32_t End = To - Begin < Batch ? To : Begin + Batch;
        for (std::int32_t j = Begin; j < End; ++j) {
            if (Abandoned(Abandon)) return RowAbandoned;
            const long double t = ResultOf(Job, j, y);
            if (AbandonRequested()) return RowAbandoned;
            Pixels[j - Begin] = PixelOf(Job, t);
        }
        if (std::fetestexcept(FpuFaultFlags)) {
            std::feclearexcept(FpuFaultFlags);
            const std::int32_t Stored = PixelByPixel(Job, y, Row, Begin, End, Abandon);
            if (Stored != End) return Stored;
            continue;
        }
        std::copy(Pixels, Pixels + (End - Begin), Row + Begin);
    }
    return To;
}
