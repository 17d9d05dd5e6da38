#include "engine/render/renderRow.h"

#include <cfenv>

#include "engine/formulas/abandon.h"
#include "engine/formulas/pairKernel.h"
#include "platform/fpu.h"

std::int32_t RenderRow(const TRowJob& Job, std::uint32_t I, std::uint32_t* Row,
                       const std::atomic<bool>* Abandon, const std::atomic<bool>* Stop) {
    const TAbandonScope Flags(Abandon, Stop);
    // Mandelbrot2 with the constant 0 iterates two pixels at a time.
    if (PairKernelApplies(Job)) return RenderRowInPairs(Job, I, Row, Abandon);
    // The fault flags are sticky and the row ends at the first one raised, so clearing
    // them once per row leaves them clear at the start of every pixel.
    std::feclearexcept(FpuFaultFlags);
    for (std::uint32_t j = 0; static_cast<std::int64_t>(j) < Job.Width; ++j) {
        if (AbandonRequested()) return RowAbandoned;
        // Pins the conversions behind the previous pixel's test, so that no mapping of
        // this pixel is computed before that test has been taken.
        long double J = j, Ii = I;
        asm volatile("" : "+m"(J), "+m"(Ii) : : "memory");
        const long double x = J / Job.SX + Job.XMin;
        const long double y = Ii / Job.SY + Job.YMin;
        long double t = Job.Formula(Job.Iterations, x, y, Job.X0, Job.Y0);
        asm volatile("" : "+m"(t));
        // A routine that saw a flag returned early: its result means nothing.
        if (AbandonRequested()) return RowAbandoned;
        const std::uint32_t Pixel = GradPixel(*Job.Grad, t);
        if (std::fetestexcept(FpuFaultFlags)) return static_cast<std::int32_t>(j);
        Row[j] = Pixel;
    }
    return Job.Width;
}
