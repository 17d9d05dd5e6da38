#pragma once

#include <cfenv>
#include <cstdint>
#include <vector>

#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/rowJob.h"
#include "platform/fpu.h"

// A row as the tests expect it: the pixels stored, Stored (the width, or the column of
// the first fault), and the fault flags raised when the row ended.
struct TRowOut {
    std::int32_t Stored;
    std::vector<std::uint32_t> Pixels;
    int Flags = 0;
};

// Row I the long way: each pixel's x, y, Formula and colour in that order, then the
// flags, ending at the first fault. Pixels not stored keep the value Untouched.
inline TRowOut LiteralRow(const TRowJob& J, std::uint32_t I, TFormulaFunc Formula,
                          std::uint32_t Untouched) {
    std::feclearexcept(FE_ALL_EXCEPT);
    TRowOut Out{J.Width, std::vector<std::uint32_t>(static_cast<std::size_t>(J.Width), Untouched)};
    for (std::int32_t j = 0; j < J.Width; ++j) {
        long double Column = j, Row = I;
        asm volatile("" : "+m"(Column), "+m"(Row) : : "memory");
        const long double x = Column / J.SX + J.XMin;
        const long double y = Row / J.SY + J.YMin;
        long double t = Formula(J.Iterations, x, y, J.X0, J.Y0);
        asm volatile("" : "+m"(t));
        const std::uint32_t Pixel = GradPixel(*J.Grad, t);
        if (std::fetestexcept(FpuFaultFlags)) {
            Out.Stored = j;
            break;
        }
        Out.Pixels[static_cast<std::size_t>(j)] = Pixel;
    }
    Out.Flags = std::fetestexcept(FpuFaultFlags);
    std::feclearexcept(FE_ALL_EXCEPT);
    return Out;
}
