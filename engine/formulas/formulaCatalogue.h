#pragma once

#include <array>

#include "engine/formulas/formulas.h"

// One entry of the formula list: the routine, the caption the main window's list shows,
// and the constant that picking the formula loads into the constant's boxes.
struct TFormulaEntry {
    TFormulaFunc Routine;
    const char* Caption;
    bool HasPreset; // false: picking the formula leaves the constant as it is
    long double X0, Y0;
};

// Every formula, in the order of the list (and of Formulas).
inline constexpr std::array<TFormulaEntry, FormulaCount> FormulaCatalogue = {{
    {Mandelbrot2, "Mandelbrot (^2)", true, 0, 0},
    {Mandelbrot3, "Mandelbrot (^3)", true, 0, 0},
    {Mandelbrot4, "Mandelbrot (^4)", true, 0, 0},
    {Mandelbrot5, "Mandelbrot (^5)", true, 0, 0},
    {Julia2, "Julia (^2)", true, 0.2L, 0.6L},
    {Julia3, "Julia (^3)", true, 0.4L, 0.7L},
    {Julia4, "Julia (^4)", true, 0.6L, 0.55L},
    {Julia5, "Julia (^5)", true, 0.8L, 0.6L},
    {BarnsleyMandelbrot1, "Barnsley & Mandelbrot 1", true, 0, 0},
    {BarnsleyMandelbrot4, "Barnsley & Mandelbrot 4", true, 0, 0},
    {BarnsleyJulia1, "Barnsley & Julia 1", true, 0.9L, 0.9L},
    {BarnsleyJulia2, "Barnsley & Julia 2", true, 0.9L, 0.9L},
    {BarnsleyJulia3, "Barnsley & Julia 3", true, 1, 0.6L},
    // Spider ignores the constant.
    {Spider, "Spider", false, 0, 0},
}};
