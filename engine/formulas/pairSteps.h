#pragma once

#include <cstddef>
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
//
// Each lane may also be checked for an exact cycle, as the routines are (formulas.cpp):
// the lane keeps its z at chosen iterations, spaced ever twice as far apart, and compares
// every later z with the one kept last. It first compares the bits of the D that the
// iteration tested, rounded to a double, with those of the D tested by the iteration
// that kept the z (two equal z before the step give equal D), and only then z exactly.

// Bits of a signalling NaN, which no rounding to a double gives: no z is kept.
constexpr std::uint64_t NothingKept = 0x7FF0000000000001u;

// The cycle check of one lane: the z kept last, the bits of the D rounded to a double
// that the iteration which kept it tested (NothingKept: no z is kept, and Zr and Zi mean
// nothing), and the iterations between the next kept z and the one after it.
struct TKeptZ {
    long double Zr = 0, Zi = 0;
    std::uint64_t Probe = NothingKept;
    std::uint64_t Every = 1;
};

// The columns the lanes work through. A lane whose test fired with a D that surely
// escapes (its double above 17 and finite) while columns below End are left records its
// escape step in Escape and takes the next column without leaving the loop: its z
// becomes the start z again, its x that of the column, and its cycle check starts
// afresh. Columns are taken so only where the start z is 0 or -0 (End is 0 otherwise):
// its squares are then +0, and its doubled product (zr + zr) * zi is StartP, -0 where
// just one of its parts is. Any other fired test leaves the loop as before.
struct TLaneColumns {
    long double StartP = 0;
    const long double* ColumnX = nullptr; // the plane x of columns 0 .. End - 1
    std::uint32_t* Escape = nullptr;      // escape steps, by column
    std::int32_t Next = 0;                // the next column nobody has taken
    std::int32_t End = 0;                 // lanes take columns in the loop only below this
    std::int32_t Column[2] = {-1, -1};    // each lane's column
    // A lane has run Base - Left steps on its pixel before the iteration that starts
    // with Left iterations left; the escape step recorded is the same difference.
    std::uint32_t Base[2] = {0, 0};
    // The limit N, and the Left of the iteration in which a lane takes its last test, that
    // of step N (0: none in this call). A lane whose last test does not fire never
    // escapes: it records 0 and takes the next column like one that escapes, or, with no
    // column to take, has FiredNoColumn set and the loop left after the iteration (its
    // steps then exceed N).
    std::uint32_t Iterations = 0;
    std::uint32_t LastLeft[2] = {0, 0};

    // Sets lane p's Base, and with it its LastLeft: the iteration with Left = Base - N.
    void SetBase(unsigned p, std::uint32_t LaneBase) {
        Base[p] = LaneBase;
        LastLeft[p] = LaneBase > Iterations ? LaneBase - Iterations : 0;
    }
};

struct TPairLanes {
    long double Zr[2], Zi[2]; // the current z of each lane
    long double X[2];         // the point's x of each lane
    long double Y;            // the row's y, shared by both lanes
    long double D[2];         // squared distance of the test that fired, per lane
    TKeptZ Kept[2];
    // Iterations until a lane's next z is kept; 0: never, the lane's check is off.
    std::uint64_t KeepIn[2] = {0, 0};
    TLaneColumns Columns;
};

// Starts lane p's cycle check afresh, as for a new pixel: no z kept, the first one to be
// kept at step FirstKeptStep (the x87 loop does the same when a lane takes a column).
void RestartCycleCheck(TPairLanes& Lanes, unsigned p);

// The bits of Fired, the same from both routines below.
enum TFiredBit : unsigned {
    FiredEscape0 = 0x1,   // lane 0's test fired (lane 1's: FiredEscape0 << 1)
    FiredCycle0 = 0x4,    // lane 0's z met its kept one (lane 1's: FiredCycle0 << 1)
    FiredNoColumn = 0x10, // a lane's last test did not fire and no column was left
};
constexpr unsigned FiredEscape(unsigned p) {
    return FiredEscape0 << p;
}
constexpr unsigned FiredCycle(unsigned p) {
    return FiredCycle0 << p;
}

// Runs at most Count (> 0) iterations of both lanes and returns how many ran. Stops
// after the iteration in which a lane's test fired (but for a lane that takes its next
// column, see TLaneColumns), with FiredEscape(p) set and D[p] holding that test's
// squared distance. A test fires where D rounded to a double is at least 16, so also
// where D does not exceed 16 (the caller decides exactly). Also stops after the
// iteration that gave lane p a z exactly equal to the one it kept at an earlier
// iteration, with FiredCycle(p) set; the z of this iteration may then be kept already.
// Both lanes stay valid: a lane that fired has been stepped like the other one.
using TPairStepsFunc = std::uint32_t (*)(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);

// Plain C++: the reference the x87 routine is tested against.
std::uint32_t PairStepsPlain(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);

// x87 assembly for x86-64 that keeps both lanes on the register stack; PairStepsPlain
// on other targets.
std::uint32_t PairStepsX87(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired);
