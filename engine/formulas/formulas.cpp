#include "engine/formulas/formulas.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "engine/formulas/abandon.h"
#include "engine/formulas/certifiedTrap.h"
#include "engine/formulas/orbitCheck.h"
#include "engine/formulas/powerSteps.h"

namespace {

// The routines test sqrt(D) > Limit. The root is correctly rounded and monotone, so it
// can only exceed Limit when D exceeds Limit * Limit (exact for these small limits);
// testing the square first skips the root on every step that keeps iterating and gives
// the same answer bit for bit. Beyond Limit^2 (1 + 2^-30) the root surely exceeds Limit
// (by about 2^-31 of it, against a rounding of 2^-64), so the root is taken only in the
// sliver just above Limit^2, where it may round onto Limit.
inline bool RootExceeds(long double D, long double Limit) {
    const long double Square = Limit * Limit;
    return D > Square && (D > Square * (1 + 0x1p-30L) || std::sqrt(D) > Limit);
}

// Whether to leave the loop at step K because the row has been given up; looked at
// every AbandonInterval steps. What the routine then returns is never stored.
inline bool GivenUp(std::uint64_t K) {
    return K % AbandonInterval == 0 && AbandonRequested();
}

// The escape fraction of an escape at step K of N.
inline long double Escape(std::uint64_t K, std::uint32_t N) {
    return static_cast<long double>(K - 1) / static_cast<long double>(N);
}

// The result of an orbit that escaped at step K, or never (K = 0).
inline long double Fraction(std::uint64_t K, std::uint32_t N) {
    return K == 0 ? 1.0L : Escape(K, N);
}

// The escape fraction of a routine without a trap, whose orbit starts at the state
// (State...): Step(State...) takes a step and says whether the orbit escaped; the cycle
// check watches the whole state.
template <class TStep, class... TState>
[[gnu::always_inline]] inline long double PlainFraction(std::uint32_t N, TStep Step,
                                                        TState... State) {
    if (N == 0) return 1.0L;
    TOrbitCheck<sizeof...(TState)> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        if (Step(State...)) return Escape(k, N);
        if (Orbit.Returns(k, State...)) return 1.0L;
    }
    return 1.0L;
}

// The first step at which the Mandelbrot routines look for a trap in their orbit, and how
// much farther each next look lies. A look costs about fifty steps: at most a tenth of
// the steps of an orbit that ends just after the first, less and less for longer ones,
// nothing for the many that end before it; the closed forms serve the largest interiors
// from the start.
constexpr std::uint64_t FirstTrapLook = 512;
constexpr std::uint64_t TrapLookFactor = 4;

// Mandelbrot kind: starts at the constant, adds the point, measures from the start.
// Returns the step of the escape, or 0 for a point that never escapes. A state in a
// trap ends the orbit as one that never escapes (certifiedTrap.h): its orbit would stay
// in the trap's balls for good, all inside the escape radius. With Trapped, Trap holds
// from the start; otherwise the routine looks for one in the orbit now and then.
template <class TPower, bool Trapped>
[[gnu::always_inline]] inline std::uint64_t
MandelbrotSteps(std::uint32_t N, long double X, long double Y, long double X0, long double Y0,
                long double Limit, TTrapDisk Trap) {
    long double zr = X0, zi = Y0;
    TOrbitCheck<2> Orbit;
    std::uint64_t k = 1;
    if constexpr (!Trapped) {
        std::uint64_t Look = FirstTrapLook;
        for (; k <= N; ++k) {
            if (GivenUp(k)) return 0;
            TPower::Step(zr, zi, X, Y);
            const long double dr = zr - X0, di = zi - Y0;
            if (RootExceeds(dr * dr + di * di, Limit)) return k;
            if (Orbit.Returns(k, zr, zi)) return 0;
            if (k == Look) {
                Look *= TrapLookFactor;
                Trap = TrapFromOrbit<TPower>(zr, zi, X, Y, X0, Y0, Limit);
                if (Trap.Exists()) break;
            }
        }
        if (k > N || Trap.Holds(zr, zi)) return 0;
        ++k;
    }
    for (; k <= N; ++k) {
        if (GivenUp(k)) return 0;
        TPower::Step(zr, zi, X, Y);
        const long double dr = zr - X0, di = zi - Y0;
        if (RootExceeds(dr * dr + di * di, Limit)) return k;
        if (Orbit.Returns(k, zr, zi)) return 0;
        if (Trap.Holds(zr, zi)) return 0;
    }
    return 0;
}

template <class TPower>
long double MandelbrotOf(std::uint32_t N, long double X, long double Y, long double X0,
                         long double Y0, long double Limit) {
    if (N == 0) return 1.0L;
    if constexpr (std::is_same_v<TPower, TPower2>) {
        const TTrapDisk Trap =
            InMandelbrot2Bulbs(X, Y) ? Mandelbrot2Trap(X, Y, X0, Y0) : TTrapDisk{};
        if (Trap.Exists())
            return Fraction(MandelbrotSteps<TPower, true>(N, X, Y, X0, Y0, Limit, Trap), N);
    }
    return Fraction(MandelbrotSteps<TPower, false>(N, X, Y, X0, Y0, Limit, {}), N);
}

// Julia kind: starts at the point, adds the constant, measures from (Er, Ei) (the
// point for the power 2, the origin for the others). As MandelbrotSteps.
template <class TPower, bool Trapped>
[[gnu::always_inline]] inline std::uint64_t
JuliaSteps(std::uint32_t N, long double X, long double Y, long double X0, long double Y0,
           long double Er, long double Ei, long double Limit, const TTrapDisk& Trap) {
    long double zr = X, zi = Y;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 0;
        TPower::Step(zr, zi, X0, Y0);
        const long double dr = zr - Er, di = zi - Ei;
        if (RootExceeds(dr * dr + di * di, Limit)) return k;
        if (Orbit.Returns(k, zr, zi)) return 0;
        if (Trapped && Trap.Holds(zr, zi)) return 0;
    }
    return 0;
}

// The Julia kind with the trap of its constant's cycle where the pixel's escape disk
// holds the whole of it. Er - 0 and Ei - 0 are Er and Ei bit for bit (for the powers
// measured from the origin, zr - 0 is zr, a zero's sign aside, which squares away).
template <class TPower>
long double JuliaOf(std::uint32_t N, long double X, long double Y, long double X0, long double Y0,
                    long double Er, long double Ei, long double Limit) {
    if (N == 0) return 1.0L;
    const TJuliaTrap& Trap = JuliaTrap<TPower>(X0, Y0, Limit);
    if (Trap.Cycle != nullptr && Trap.Inside(Er, Ei))
        return Fraction(JuliaSteps<TPower, true>(N, X, Y, X0, Y0, Er, Ei, Limit, Trap.Disk), N);
    return Fraction(JuliaSteps<TPower, false>(N, X, Y, X0, Y0, Er, Ei, Limit, {}), N);
}

// The shift of the first Barnsley kind: zero counts as positive.
inline long double Shift(long double zr, bool Positive) {
    return Positive ? zr - 1 : zr + 1;
}

} // namespace

long double Mandelbrot2(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0) {
    return MandelbrotOf<TPower2>(N, X, Y, X0, Y0, 4);
}

namespace {

// Mandelbrot2TrappedFrom; FromOrigin where X0 and Y0 are zeros, whose subtraction the
// distance's squares do not see (zr - 0 is zr but for a zero's sign).
template <bool FromOrigin>
std::uint64_t TrappedFrom(std::uint32_t N, long double X, long double Y, long double X0,
                          long double Y0, long double Zr, long double Zi, std::uint64_t Done,
                          const TTrapDisk& Trap) {
    long double zr = Zr, zi = Zi;
    const auto Escapes = [&] {
        if (FromOrigin) return RootExceeds(zr * zr + zi * zi, 4);
        const long double dr = zr - X0, di = zi - Y0;
        return RootExceeds(dr * dr + di * di, 4);
    };
    if (Done >= 1) {
        if (Escapes()) return Done;
        if (Trap.Holds(zr, zi)) return 0;
    }
    // Any steps may be kept for the cycle check: it compares states only.
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = Done + 1; k <= N; ++k) {
        if (GivenUp(k)) return 0;
        TPower2::Step(zr, zi, X, Y);
        if (Escapes()) return k;
        if (Orbit.Returns(k - Done, zr, zi)) return 0;
        if (Trap.Holds(zr, zi)) return 0;
    }
    return 0;
}

} // namespace

std::uint64_t Mandelbrot2TrappedFrom(std::uint32_t N, long double X, long double Y, long double X0,
                                     long double Y0, long double Zr, long double Zi,
                                     std::uint64_t Done, const TTrapDisk& Trap) {
    if (X0 == 0 && Y0 == 0) return TrappedFrom<true>(N, X, Y, X0, Y0, Zr, Zi, Done, Trap);
    return TrappedFrom<false>(N, X, Y, X0, Y0, Zr, Zi, Done, Trap);
}

long double Mandelbrot3(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0) {
    return MandelbrotOf<TPower3>(N, X, Y, X0, Y0, 2);
}

long double Mandelbrot4(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0) {
    return MandelbrotOf<TPower4>(N, X, Y, X0, Y0, 2);
}

long double Mandelbrot5(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0) {
    return MandelbrotOf<TPower5>(N, X, Y, X0, Y0, 2);
}

long double Julia2(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    return JuliaOf<TPower2>(N, X, Y, X0, Y0, X, Y, 3);
}

long double Julia3(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    return JuliaOf<TPower3>(N, X, Y, X0, Y0, 0, 0, 2);
}

long double Julia4(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    return JuliaOf<TPower4>(N, X, Y, X0, Y0, 0, 0, 2);
}

long double Julia5(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    return JuliaOf<TPower5>(N, X, Y, X0, Y0, 0, 0, 2);
}

long double BarnsleyMandelbrot1(std::uint32_t N, long double X, long double Y, long double X0,
                                long double Y0) {
    const auto Escapes = [=](long double& zr, long double& zi) {
        const long double s = Shift(zr, zr >= 0);
        zr = s * X - zi * Y;
        zi = s * Y + zi * X;
        const long double dr = zr - X0, di = zi - Y0;
        return dr * dr + di * di > 4;
    };
    return PlainFraction(N, Escapes, X0, Y0);
}

long double BarnsleyMandelbrot4(std::uint32_t N, long double X, long double Y, long double X0,
                                long double Y0) {
    const auto Escapes = [=](long double& zr, long double& zi) {
        long double s = zr;
        if (zr < 0) {
            s = zr + 1;
        } else if (zr > 0) {
            s = zr - 1;
        }
        zr = s * s - zi * zi + Y;
        zi = s * 2 * zi + X;
        return zr * zr + zi * zi > 4;
    };
    return PlainFraction(N, Escapes, X0, Y0);
}

long double BarnsleyJulia1(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0) {
    const auto Escapes = [=](long double& zr, long double& zi) {
        const long double s = Shift(zr, zr >= 0);
        zr = s * X0 - zi * Y0;
        zi = s * Y0 + zi * X0;
        return zr * zr + zi * zi > 4;
    };
    return PlainFraction(N, Escapes, X, Y);
}

long double BarnsleyJulia2(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0) {
    const auto Escapes = [=](long double& zr, long double& zi) {
        const long double s = Shift(zr, zr * Y0 + zi * X0 >= 0);
        zr = s * X0 - zi * Y0;
        zi = s * Y0 + zi * X0;
        return zr * zr + zi * zi > 4;
    };
    return PlainFraction(N, Escapes, X, Y);
}

long double BarnsleyJulia3(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0) {
    const auto Escapes = [=](long double& zr, long double& zi) {
        const long double t = zr;
        if (t > 0) {
            zr = t * t + zi * zi - 1;
            zi = t * 2 * zi;
        } else {
            zr = t * t + zi * zi - 1 + X0 * t;
            zi = t * 2 * zi + Y0 * t;
        }
        return zr * zr + zi * zi > 4;
    };
    return PlainFraction(N, Escapes, X, Y);
}

long double Spider(std::uint32_t N, long double X, long double Y, long double, long double) {
    const auto Escapes = [](long double& zr, long double& zi, long double& cr, long double& ci) {
        TPower2::Step(zr, zi, cr, ci);
        cr = cr / 2 + zr;
        ci = ci / 2 + zi;
        const long double dr = zr - cr, di = zi - ci;
        return RootExceeds(dr * dr + di * di, 4);
    };
    return PlainFraction(N, Escapes, X, Y, X, Y);
}
