#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// The certified trap of the power formulas: a disk that the rounded step, with the
// formula's own order of operations, carries back into itself after a cycle of steps
// and that lies inside the escape radius, so that an orbit with a state in it never
// escapes and raises no fault from then on (the proof is in the README, "Why a certified
// trap cannot change a pixel"). The routines end such an orbit at once with the value of
// a point that never escapes; Brent's exact check stays for the orbits no trap catches.

// The disk the routines test their states against, its squared radius shrunk so that
// the test's own rounding can only make it smaller. R2 = 0: no trap.
struct TTrapDisk {
    long double Cr = 0, Ci = 0;
    long double R2 = 0;

    bool Exists() const { return R2 > 0; }
    bool Holds(long double zr, long double zi) const {
        const long double dr = zr - Cr, di = zi - Ci;
        return dr * dr + di * di < R2;
    }
};

// The longest cycle a certificate follows.
constexpr int MaxTrapPeriod = 64;

// The balls B(C_j, R_j), j < Period, of a certificate: the rounded step carries each
// into the next and the last into the first. For a Julia trap, the union lies in the
// ball of centre C_0 and radius Reach.
struct TTrapCycle {
    int Period = 0;
    long double Cr[MaxTrapPeriod], Ci[MaxTrapPeriod], R[MaxTrapPeriod];
    long double Reach = 0;
};

// Looks for balls around (Ar, Ai) along the Period steps of the rounded step of TPower
// (TPower2 .. TPower5 of powerSteps.h) with (Cr, Ci) added; true and Cycle filled when
// their radii are proven. Raises no floating-point fault; declines values beyond 64.
// Widely tries many radii for the widest that holds (worth it once per render), else
// three.
template <class TPower>
bool CertifyTrapCycle(long double Ar, long double Ai, int Period, long double Cr, long double Ci,
                      TTrapCycle& Cycle, bool Widely = false);

// Whether the ball B((Cr, Ci), R) lies so far inside the escape disk of centre (Er, Ei)
// and radius Limit that the escape test, rounding included, passes at every point of it.
bool BallInside(long double Cr, long double Ci, long double R, long double Er, long double Ei,
                long double Limit);

// The disk of a certified cycle that the routines test for: its first ball.
TTrapDisk TrapDiskOf(const TTrapCycle& Cycle);

// Whether (X, Y) may lie in the main cardioid, q (q + x - 1/4) <= y^2 / 4 with
// q = (x - 1/4)^2 + y^2, or in the disk of radius 1/4 around -1: a test without a root
// that spares the points outside them the cost of Mandelbrot2Trap. Raises no fault.
inline bool InMandelbrot2Bulbs(long double X, long double Y) {
    if (!(std::fabs(X) <= 4 && std::fabs(Y) <= 4)) return false;
    const long double Xq = X - 0.25L, Q = Xq * Xq + Y * Y, Xb = X + 1;
    return Q * (Q + Xq) <= 0.25L * Y * Y || Xb * Xb + Y * Y < 0.0625L;
}

// Whether some X of [XLo, XHi] may pass InMandelbrot2Bulbs at Y: false only where the
// bounds of both of its polynomials over the interval keep every X out, with room for
// their rounding. A row of pixels it keeps out is spared the test per pixel (which only
// saves time: a pixel without a trap from it gets the same value). Raises no fault.
inline bool Mandelbrot2BulbsMayMeet(long double XLo, long double XHi, long double Y) {
    if (!(std::fabs(XLo) <= 4 && std::fabs(XHi) <= 4 && std::fabs(Y) <= 4)) return true;
    const long double Y2 = Y * Y, A = XLo - 0.25L, B = XHi - 0.25L;
    // The cardioid: the least of Q (Q + Xq), Q = Xq^2 + Y^2 >= 0, over Xq in [A, B].
    const long double Low2 = A <= 0 && B >= 0 ? 0 : std::fmin(A * A, B * B);
    const long double QLo = Low2 + Y2, QHi = std::fmax(A * A, B * B) + Y2, Sum = QLo + A;
    const long double Least = Sum >= 0 ? QLo * Sum : QHi * Sum;
    if (!(Least > 0.25L * Y2 * (1 + 0x1p-30L) + 0x1p-60L)) return true;
    // The disk around -1.
    const long double BA = XLo + 1, BB = XHi + 1;
    const long double Near2 = BA <= 0 && BB >= 0 ? 0 : std::fmin(BA * BA, BB * BB);
    return !(Near2 + Y2 > 0.0625L * (1 + 0x1p-30L));
}

// The trap of Mandelbrot2 at the point (X, Y) started at and measured from (X0, Y0):
// around the attracting fixed point in the main cardioid, or the attracting cycle of
// two in the bulb left of it, taken from their closed forms; none elsewhere.
TTrapDisk Mandelbrot2Trap(long double X, long double Y, long double X0, long double Y0);

// A trap of Mandelbrot2 shared by every point c with |c - (X, Y)| <= Rho, started at and
// measured from (X0, Y0): a ball around the fixed point of (X, Y), where (X, Y) lies so
// deep in the main cardioid that the rounded step of every such c carries it into
// itself; none elsewhere. Certified once for a block of pixels, it spares each of them
// its own certificate. Raises no fault.
TTrapDisk Mandelbrot2SharedTrap(long double X, long double Y, long double Rho, long double X0,
                                long double Y0);

// The trap of a Julia kind for its constant, and the ball around the whole of the
// cycle (centre the cycle's first, radius its Reach) that a pixel's escape disk must hold.
struct TJuliaTrap {
    const TTrapCycle* Cycle = nullptr; // null: none
    TTrapDisk Disk;
    long double Ur = 0, Ui = 0; // the centre of the ball around the cycle
    long double Room2 = 0;      // (Limit (1 - 2^-40) - Reach)^2, rounded down; as BallInside

    // Whether the escape disk of centre (Er, Ei) holds the cycle's balls.
    bool Inside(long double Er, long double Ei) const {
        if (!(std::fabs(Er) <= 64 && std::fabs(Ei) <= 64)) return false;
        const long double dr = Ur - Er, di = Ui - Ei;
        return (dr * dr + di * di) * (1 + 0x1p-50L) <= Room2;
    }
};

// The Julia trap this thread worked out last, for each power: its constant's and limit's
// bits, and the trap (null: none worked out yet).
template <class TPower> struct TJuliaLast {
    std::uint64_t Mantissas[3] = {};
    std::uint16_t Exponents[3] = {};
    const TJuliaTrap* Trap = nullptr;

    static void BitsOf(long double V, std::uint64_t& Mantissa, std::uint16_t& Exponent) {
        std::memcpy(&Mantissa, &V, 8);
        std::memcpy(&Exponent, reinterpret_cast<const unsigned char*>(&V) + 8, 2);
    }
    // Whether it was worked out for these bits (== would take -0 for 0, and no NaN).
    bool For(long double X0, long double Y0, long double Limit) const {
        std::uint64_t M[3];
        std::uint16_t E[3];
        BitsOf(X0, M[0], E[0]);
        BitsOf(Y0, M[1], E[1]);
        BitsOf(Limit, M[2], E[2]);
        return Trap != nullptr && M[0] == Mantissas[0] && M[1] == Mantissas[1] &&
               M[2] == Mantissas[2] && E[0] == Exponents[0] && E[1] == Exponents[1] &&
               E[2] == Exponents[2];
    }
};

template <class TPower> inline thread_local TJuliaLast<TPower> JuliaLast;

// Works out the Julia trap below and makes it this thread's last.
template <class TPower>
const TJuliaTrap& FindJuliaTrap(long double X0, long double Y0, long double Limit);

// The trap of the Julia kind of TPower with the constant (X0, Y0) and the escape limit
// Limit, its cycle found from the orbit of the critical point 0 (none where none is
// found). Worked out once per thread and constant (a render keeps its constant), so it
// is cheap per pixel.
template <class TPower>
inline const TJuliaTrap& JuliaTrap(long double X0, long double Y0, long double Limit) {
    const TJuliaLast<TPower>& Last = JuliaLast<TPower>;
    if (Last.For(X0, Y0, Limit)) return *Last.Trap;
    return FindJuliaTrap<TPower>(X0, Y0, Limit);
}

// The trap of a Mandelbrot kind of TPower at the point (X, Y), started at and measured
// from (X0, Y0) with the escape limit Limit, from the state (Zr, Zi) of its orbit: the
// cycle the orbit comes back closest to within the next 32 steps, where it comes back
// close, refined and certified; none elsewhere. Costs about fifty steps, so the routines
// look for it at long intervals. Leaves the floating-point flags as they were.
template <class TPower>
TTrapDisk TrapFromOrbit(long double Zr, long double Zi, long double X, long double Y,
                        long double X0, long double Y0, long double Limit);

// The bound of the error of one rounded step of TPower at any z with |z| <= M and an
// added value with |Cr| + |Ci| <= C, as |error of zr'| + |error of zi'|, computed for
// Roundings rounded operations per product (TPower::Roundings in the routines; the tests
// try fewer).
long double StepErrorBound(int Degree, int Roundings, long double M, long double C);
