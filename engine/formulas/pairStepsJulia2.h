#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/formulas/pairSteps.h"

// Two pixels of one row iterated side by side through Julia2, so that the two dependent
// chains of the x87 unit overlap. Each lane runs the routine's own step, bit for bit:
//   zr' = zr * zr - zi * zi + Cr, zi' = (zr * 2) * zi + Ci    (zr + zr is zr * 2 exactly)
// Its tests of z' only decide when to look closer, so they take the point, the row's y
// and the trap's centre rounded to doubles (an 80-bit load costs five times a double's
// on the x87 unit, and these are loaded at every step):
//   Da = (zr' - Xd)^2 + (zi' - Yd)^2   candidate escape where Da exceeds 8.9;
//       the routine's D = (zr' - X)^2 + (zi' - Y)^2 differs from Da by far less than
//       0.1 where D is near 9 (|X|, |Y| <= 64), so no escape is missed, and one where
//       Da exceeds 10 surely escapes (D > 9.9, its root above 3); for the
//       other candidates the lane computes D: above NineUp it escapes, at most 9 the
//       lane goes on with the tests below, between them the caller takes the root
//   the trap: (zr' - Trd)^2 + (zi' - Tid)^2 < R2d, a disk inside the trap's disk (see
//       SetLaneTrap in pairStepsJulia2.cpp): a z it holds never escapes; one it misses
//       by its margin is caught later by the cycle check or the limit, as without a trap
//   the cycle check on z' (Brent's, from step FirstKeptStep on, as TOrbitCheck keeps),
//       first on the bits of Da's double: equal z give equal Da
// A lane whose pixel ends inside the loop, because it surely escapes, because the trap
// holds, because z' equals the kept z exactly, or because its step N did not escape,
// records its result in Escape (the escape step, or 0 for a pixel that never escapes)
// and, while columns below End are left, takes the next one: z becomes the column's
// point, and its cycle check starts afresh. With no column left it notes FiredInside(p)
// (never escapes) or leaves as a candidate below; the loop is then left after the
// iteration. The caller keeps |X|, |Y|, |Cr| and |Ci| within 64, so that no value of a
// lane comes near a fault (|z| stays below 10^4 until a candidate fires).

// One lane: its z, its point's x, and its bookkeeping.
struct TJuliaLane {
    long double Zr = 0, Zi = 0;
    long double X = 0;
    long double D = 0;        // the routine's squared distance of a candidate
    TKeptZ Kept;              // Probe: the bits of the kept z's Da rounded to a double
    std::uint64_t KeepIn = 0; // iterations until the next keep (0: never)
    std::int32_t Column = -1; // the lane's column
    // At the iteration that starts with Left iterations left, the lane takes step
    // Base - Left of its pixel; LastLeft is the Left of its step N (0: none in this call).
    std::uint32_t Base = 0;
    std::uint32_t LastLeft = 0;
    double Xd = 0;           // X rounded to a double
    std::uint64_t Probe = 0; // the bits of a candidate's Da rounded to a double

    // One iteration nearer the cycle check's next keep; at it, z and the bits of its Da
    // (Probe) are kept, and the wait till the next doubles.
    void CountToKeep(std::uint64_t KeptProbe) {
        if (--KeepIn != 0) return;
        Kept.Probe = KeptProbe;
        Kept.Zr = Zr;
        Kept.Zi = Zi;
        KeepIn = Kept.Every;
        Kept.Every *= 2;
    }
};

struct TJuliaPairLanes {
    TJuliaLane Lane[2];
    long double Y = 0;                  // the row's y, shared by both lanes
    long double Cr = 0, Ci = 0;         // the constant
    long double Tr = 0, Ti = 0, R2 = 0; // the trap's disk (R2 = 0: none)
    double Yd = 0;                      // Y rounded to a double
    double Trd = 0, Tid = 0, R2d = 0;   // the lanes' disk inside the trap's (R2d = 0: none)
    // Bounds of the routine's D: above Nine(1 + 2^-30) it surely escapes, at most 9 it
    // does not; between them its root decides (see RootExceeds in formulas.cpp).
    double Nine = 9, NineUp = 9 * (1 + 0x1p-30);
    double Candidate = 8.9, Ten = 10;     // Da above 8.9 is a candidate, above 10 escapes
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

struct TTrapDisk;

// Sets the lanes' disk from the trap's disk (none where Disk is none): a disk in doubles
// that holds only points the trap's holds.
void SetLaneTrap(TJuliaPairLanes& Lanes, const TTrapDisk& Disk);

// Lane p on the start of column Column: z is its point, its cycle check starts afresh.
void StartJuliaLane(TJuliaPairLanes& Lanes, unsigned p, std::int32_t Column, long double X);

// The x87 loop names the fields' offsets from offsetof, and loads the doubles as 8 bytes.
static_assert(sizeof(double) == 8);

// The bit a lane notes when its pixel ended inside the loop as one that never escapes and
// no column was left to take (FiredEscape is used as for Mandelbrot2, FiredCycle not).
constexpr unsigned FiredInside(unsigned p) {
    return FiredCycle0 << p;
}

// Runs at most Count (> 0) iterations of both lanes and returns how many ran. Stops
// after the iteration in which a lane's candidate may escape and it did not take the
// next column (FiredEscape(p), with D and Probe; that lane did nothing more in the
// iteration: no trap, no cycle check, no keep), or in which a lane noted FiredInside.
// Both lanes stay valid.
using TJuliaPairStepsFunc = std::uint32_t (*)(TJuliaPairLanes& Lanes, std::uint32_t Count,
                                              unsigned& Fired);

// Plain C++: the reference the x87 routine is tested against.
std::uint32_t JuliaPairStepsPlain(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);

// x87 assembly for x86-64 that keeps both lanes on the register stack;
// JuliaPairStepsPlain on other targets.
std::uint32_t JuliaPairStepsX87(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);
