#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Every formula, in the order of the main window's list, one entry each:
//   X(Routine, Caption, HasPreset, X0, Y0)
// Caption is what the list shows; (X0, Y0) is the constant that picking the formula
// loads into the constant's boxes, or, with HasPreset false, the constant is left as it
// is. An entry declares its routine (written in formulas.cpp, and literally in
// reference/literalFormulas.h) and puts it in the catalogue, in Formulas and in every
// test that loops over them.
#define SPIRALUX_FORMULAS(X)                                                                       \
    X(Mandelbrot2, "Mandelbrot (^2)", true, 0, 0)                                                  \
    X(Mandelbrot3, "Mandelbrot (^3)", true, 0, 0)                                                  \
    X(Mandelbrot4, "Mandelbrot (^4)", true, 0, 0)                                                  \
    X(Mandelbrot5, "Mandelbrot (^5)", true, 0, 0)                                                  \
    X(Julia2, "Julia (^2)", true, 0.2L, 0.6L)                                                      \
    X(Julia3, "Julia (^3)", true, 0.4L, 0.7L)                                                      \
    X(Julia4, "Julia (^4)", true, 0.6L, 0.55L)                                                     \
    X(Julia5, "Julia (^5)", true, 0.8L, 0.6L)                                                      \
    X(BarnsleyMandelbrot1, "Barnsley & Mandelbrot 1", true, 0, 0)                                  \
    X(BarnsleyMandelbrot4, "Barnsley & Mandelbrot 4", true, 0, 0)                                  \
    X(BarnsleyJulia1, "Barnsley & Julia 1", true, 0.9L, 0.9L)                                      \
    X(BarnsleyJulia2, "Barnsley & Julia 2", true, 0.9L, 0.9L)                                      \
    X(BarnsleyJulia3, "Barnsley & Julia 3", true, 1, 0.6L)                                         \
    /* Spider ignores the constant. */                                                             \
    X(Spider, "Spider", false, 0, 0)

// One escape-time formula: iteration limit N, the pixel's point (X, Y) and the
// constant (X0, Y0) in; the escape fraction (k - 1) / N, or 1.0 if the point never
// escapes, out.
using TFormulaFunc = long double (*)(std::uint32_t N, long double X, long double Y, long double X0,
                                     long double Y0);

#define SPIRALUX_FORMULA_DECLARATION(Routine, ...)                                                 \
    long double Routine(std::uint32_t N, long double X, long double Y, long double X0,             \
                        long double Y0);
SPIRALUX_FORMULAS(SPIRALUX_FORMULA_DECLARATION)
#undef SPIRALUX_FORMULA_DECLARATION

// One entry of the formula list, as SPIRALUX_FORMULAS gives it.
struct TFormulaEntry {
    TFormulaFunc Routine;
    const char* Caption;
    bool HasPreset; // false: picking the formula leaves the constant as it is
    long double X0, Y0;
};

#define SPIRALUX_FORMULA_ENTRY(Routine, Caption, HasPreset, X0, Y0)                                \
    TFormulaEntry{Routine, Caption, HasPreset, X0, Y0},
inline constexpr std::array FormulaCatalogue = {SPIRALUX_FORMULAS(SPIRALUX_FORMULA_ENTRY)};
#undef SPIRALUX_FORMULA_ENTRY

// How many formulas there are.
inline constexpr std::size_t FormulaCount = FormulaCatalogue.size();

// The routines in the order of the list.
inline constexpr std::array<TFormulaFunc, FormulaCount> Formulas = [] {
    std::array<TFormulaFunc, FormulaCount> Routines{};
    for (std::size_t f = 0; f < FormulaCount; ++f)
        Routines[f] = FormulaCatalogue[f].Routine;
    return Routines;
}();
