#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/formulas/orbitCheck.h"

// One escape-time formula: iteration limit N, the pixel's point (X, Y) and the
// constant (X0, Y0) in; the escape fraction (k - 1) / N, or 1.0 if the point never
// escapes, out.
using TFormulaFunc = long double (*)(std::uint32_t N, long double X, long double Y, long double X0,
                                     long double Y0);

long double Mandelbrot2(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0);
long double Mandelbrot3(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0);
long double Mandelbrot4(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0);
long double Mandelbrot5(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0);
long double Julia2(std::uint32_t N, long double X, long double Y, long double X0, long double Y0);
long double Julia3(std::uint32_t N, long double X, long double Y, long double X0, long double Y0);
long double Julia4(std::uint32_t N, long double X, long double Y, long double X0, long double Y0);
long double Julia5(std::uint32_t N, long double X, long double Y, long double X0, long double Y0);
long double BarnsleyMandelbrot1(std::uint32_t N, long double X, long double Y, long double X0,
                                long double Y0);
long double BarnsleyMandelbrot4(std::uint32_t N, long double X, long double Y, long double X0,
                                long double Y0);
long double BarnsleyJulia1(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0);
long double BarnsleyJulia2(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0);
long double BarnsleyJulia3(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0);
long double Spider(std::uint32_t N, long double X, long double Y, long double X0, long double Y0);

struct TTrapDisk;

// The escape step of Mandelbrot2 (k of an escape at step k; 0 for a point that never
// escapes) for an orbit whose state after Done steps is (Zr, Zi), all tests before that
// step passed and its own still to take (none for Done = 0, the start), ended where a
// state lies in Trap, a trap of Mandelbrot2 at (X, Y) with (X0, Y0) (certifiedTrap.h).
std::uint64_t Mandelbrot2TrappedFrom(std::uint32_t N, long double X, long double Y, long double X0,
                                     long double Y0, long double Zr, long double Zi,
                                     std::uint64_t Done, const TTrapDisk& Trap);

// How many formulas there are: the entries of the formula catalogue (formulaCatalogue.h).
constexpr std::size_t FormulaCount = 14;

// The routines in the order of the main window's formula list, taken from the catalogue.
extern const std::array<TFormulaFunc, FormulaCount> Formulas;
