#pragma once

#include <cstdint>

#include "engine/formulas/formulaCatalogue.h"
#include "engine/formulas/orbitCheck.h"

// The formula routines are declared by the catalogue, which lists them all.

struct TTrapDisk;

// The escape step of Mandelbrot2 (k of an escape at step k; 0 for a point that never
// escapes) for an orbit whose state after Done steps is (Zr, Zi), all tests before that
// step passed and its own still to take (none for Done = 0, the start), ended where a
// state lies in Trap, a trap of Mandelbrot2 at (X, Y) with (X0, Y0) (certifiedTrap.h).
std::uint64_t Mandelbrot2TrappedFrom(std::uint32_t N, long double X, long double Y, long double X0,
                                     long double Y0, long double Zr, long double Zi,
                                     std::uint64_t Done, const TTrapDisk& Trap);
