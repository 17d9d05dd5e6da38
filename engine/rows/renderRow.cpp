#include "engine/rows/renderRow.h"

#include <cfenv>

#include "engine/formulas/abandon.h"
#include "engine/rows/pairKernel.h"
#include "engine/rows/plainColumns.h"
#include "platform/fpu.h"

std::int32_t RenderRow(const TRowJob& Job, std::uint32_t I, std::uint32_t* Row,
                       const std::atomic<bool>* Abandon, const std::atomic<bool>* Stop) {
    const TAbandonScope Flags(Abandon, Stop);
    // Mandelbrot2 with the constant 0 and Julia2 iterate two pixels at a time.
    if (PairKernelApplies(Job)) return RenderRowInPairs(Job, I, Row, Abandon);
    // The fault flags are sticky and the row ends at the first one raised, so clearing
    // them once per row leaves them clear at the start of every pixel.
    std::feclearexcept(FpuFaultFlags);
    return RenderPlainColumns(Job, I, Row, 0, Job.Width, Abandon);
}
