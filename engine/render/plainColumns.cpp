#include "engine/render/plainColumns.h"

#include <cfenv>

#include "engine/formulas/abandon.h"
#include "engine/render/rowTables.h"
#include "platform/fpu.h"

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
    for (std::int32_t j = From; j < To; ++j) {
        if (AbandonRequested() || (Abandon != nullptr && Abandon->load(std::memory_order_relaxed)))
            return RowAbandoned;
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
        // A routine that saw a flag returned early: its result means nothing.
        if (AbandonRequested()) return RowAbandoned;
        const std::uint32_t Pixel =
            Job.Colours != nullptr ? Job.Colours->Pixel(t) : GradPixel(*Job.Grad, t);
        if (std::fetestexcept(FpuFaultFlags)) return j;
        Row[j] = Pixel;
    }
    return To;
}
