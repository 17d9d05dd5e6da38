#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/formulas/pairSteps.h"

// Two pixels of one row iterated side by side through Julia2, so that the two dependent
// chains of the x87 unit overlap. Each lane runs the routine's own step and tests in its
// own order (formulas.cpp), bit for bit:
//   zr' = zr * zr - zi * zi + Cr, zi' = (zr * 2) * zi + Ci    (zr + zr is zr * 2 exactly)
//   D = (zr' - X)^2 + (zi' - Y)^2                             candidate escape when D >= 9
//   the trap: (zr' - Tr)^2 + (zi' - Ti)^2 < R2                (R2 = 0: no trap)
//   the cycle check on z' (Brent's, from step FirstKeptStep on, as TOrbitCheck keeps)
// A lane whose pixel ends inside the loop, because its D surely escapes (its double above
// 10 and finite), because the trap holds, because z' equals the kept z exactly, or
// because its step N did not escape, records its result in Escape (the escape step, or 0
// for a pixel that never escapes) and, while columns below End are left, takes the next
// one: z becomes the column's point, and its cycle check starts afresh. With no column
// left, it notes FiredInside(p) (never escapes) or leaves as below; the loop is then left
// after the iteration.

// One lane: its z, its point's x, and its bookkeeping.
struct TJuliaLane {
    long double Zr = 0, Zi = 0;
    long double X = 0;
    long double D = 0; // the squared distance of a candidate that did not surely escape
    TKeptZ Kept;       // Probe: the bits of the kept z's D rounded to a double
    std::uint64_t KeepIn = 0;  // iterations until the next keep (0: never)
    std::int32_t Column = -1;  // the lane's column
    // At the iteration that starts with Left iterations left, the lane takes step
    // Base - Left of its pixel; LastLeft is the Left of its step N (0: none in this call).
    std::uint32_t Base = 0;
    std::uint32_t LastLeft = 0;
    std::uint32_t Unused = 0;
};

struct TJuliaPairLanes {
    TJuliaLane Lane[2];
    long double Y = 0;          // the row's y, shared by both lanes
    long double Cr = 0, Ci = 0; // the constant
    long double Tr = 0, Ti = 0, R2 = 0; // the trap's disk (R2 = 0: none)
    const long double* ColumnX = nullptr; // the plane x of columns 0 .. End - 1
    std::uint32_t* Escape = nullptr;      // results, by column
    std::int32_t Next = 0;                // the next column nobody has taken
    std::int32_t End = 0;                 // lanes take columns in the loop only below this
    std::uint32_t Iterations = 0;         // N

    // Sets lane p's Base, and with it its LastLeft.
    void SetBase(unsigned p, std::uint32_t LaneBase) {
        Lane[p].Base = LaneBase;
        Lane[p].LastLeft = LaneBase > Iterations ? LaneBase - Iterations : 0;
    }
};

// Lane p on the start of column Column: z is its point, its cycle check starts afresh.
void StartJuliaLane(TJuliaPairLanes& Lanes, unsigned p, std::int32_t Column, long double X);

// The x87 loop addresses the fields by these offsets.
static_assert(sizeof(long double) == 16 && sizeof(TKeptZ) == 48);
static_assert(offsetof(TJuliaLane, Zi) == 16 && offsetof(TJuliaLane, X) == 32 &&
              offsetof(TJuliaLane, D) == 48 && offsetof(TJuliaLane, Kept) == 64 &&
              offsetof(TJuliaLane, KeepIn) == 112 && offsetof(TJuliaLane, Column) == 120 &&
              offsetof(TJuliaLane, Base) == 124 && offsetof(TJuliaLane, LastLeft) == 128 &&
              sizeof(TJuliaLane) == 144);
static_assert(offsetof(TJuliaPairLanes, Y) == 288 && offsetof(TJuliaPairLanes, Cr) == 304 &&
              offsetof(TJuliaPairLanes, Ci) == 320 && offsetof(TJuliaPairLanes, Tr) == 336 &&
              offsetof(TJuliaPairLanes, Ti) == 352 && offsetof(TJuliaPairLanes, R2) == 368 &&
              offsetof(TJuliaPairLanes, ColumnX) == 384 && offsetof(TJuliaPairLanes, Escape) == 392 &&
              offsetof(TJuliaPairLanes, Next) == 400 && offsetof(TJuliaPairLanes, End) == 404 &&
              offsetof(TJuliaPairLanes, Iterations) == 408);

// The bit a lane notes when its pixel ended inside the loop as one that never escapes and
// no column was left to take (FiredEscape and FiredCycle are not used here).
constexpr unsigned FiredInside(unsigned p) {
    return FiredCycle0 << p;
}

// Runs at most Count (> 0) iterations of both lanes and returns how many ran. Stops
// after the iteration in which a lane's candidate test fired without surely escaping
// (FiredEscape(p), D holding the squared distance; that lane did nothing more in the
// iteration: no trap, no cycle check, no keep), or in which a lane noted FiredInside.
// Both lanes stay valid.
using TJuliaPairStepsFunc = std::uint32_t (*)(TJuliaPairLanes& Lanes, std::uint32_t Count,
                                              unsigned& Fired);

// Plain C++: the reference the x87 routine is tested against.
std::uint32_t JuliaPairStepsPlain(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);

// x87 assembly for x86-64 that keeps both lanes on the register stack;
// JuliaPairStepsPlain on other targets.
std::uint32_t JuliaPairStepsX87(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);
