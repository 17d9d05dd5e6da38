#pragma once

#include <cstdint>

// Two pixels of one row iterated side by side through Mandelbrot2 with the constant 0,
// so that the two dependent chains of the x87 unit overlap. With the constant 0 the
// distance of the escape test is measured from the origin: the squares zr * zr and
// zi * zi of the test are the very products the next step starts with, and each is
// computed once.
//
// An iteration of a lane first tests its current z (the escape test of the step that
// produced it) and then steps it:
//   a = zr * zr, b = zi * zi, D = a + b    candidate escape when D > 16
//   zr' = a - b + X, zi' = (zr + zr) * zi + Y
// zr + zr is zr * 2 exactly, and each product and sum is the literal one, so the
// values are bit for bit those of Mandelbrot2.
struct TPairLanes {
    long double Zr[2], Zi[2]; // the current z of each lane
    long double X[2];         // the point's x of each lane
    long double Y;            // the row's y, shared by both lanes
    long double D[2];         // squared distance of the test that fired, per lane
};

// Runs at most Count (> 0) iterations of both lanes and returns how many ran. Stops
// after the iteration in which a lane's test fired, with bit p of Fired set and D[p]
// holding that test's squared distance. A test may fire where D does not exceed 16
// (the caller decides exactly), never the other way round. Both lanes stay valid: a
// lane that fired has been stepped like the other one.
using TPairStepsFunc = std::uint32_t (*)(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);

// Plain C++: the reference the x87 routine is tested against.
std::uint32_t PairStepsPlain(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);

// x87 assembly that keeps both lanes on the register stack; PairStepsPlain where the
// x87 unit is missing.
std::uint32_t PairStepsX87(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);
