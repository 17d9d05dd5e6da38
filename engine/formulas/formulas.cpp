#include "engine/formulas/formulas.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/formulas/abandon.h"
#include "engine/formulas/orbitCheck.h"

namespace {

// The routines test sqrt(D) > Limit. The root is correctly rounded and monotone, so it
// can only exceed Limit when D exceeds Limit * Limit (exact for these small limits);
// testing the square first skips the root on every step that keeps iterating and gives
// the same answer bit for bit.
inline bool RootExceeds(long double D, long double Limit) {
    return D > Limit * Limit && std::sqrt(D) > Limit;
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

// The steps of the power formulas, shared by the Mandelbrot and Julia kinds; (Cr, Ci)
// is the value added to the new z.
struct TPower2 {
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr - zi * zi + Cr;
        zi = t * 2 * zi + Ci;
    }
};

struct TPower3 {
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr * zr - zr * 3 * zi * zi + Cr;
        zi = t * 3 * t * zi - zi * zi * zi + Ci;
    }
};

struct TPower4 {
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr * zr * zr - zr * 6 * zr * zi * zi + zi * zi * zi * zi + Cr;
        zi = t * 4 * t * t * zi - t * 4 * zi * zi * zi + Ci;
    }
};

struct TPower5 {
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr * zr * zr * zr - zr * 10 * zr * zr * zi * zi + zr * 5 * zi * zi * zi * zi + Cr;
        zi = t * 5 * t * t * t * zi - t * 10 * t * zi * zi * zi + zi * zi * zi * zi * zi + Ci;
    }
};

// Mandelbrot kind: starts at the constant, adds the point, measures from the start.
template <class TPower>
long double MandelbrotOf(std::uint32_t N, long double X, long double Y, long double X0,
                         long double Y0, long double Limit) {
    if (N == 0) return 1.0L;
    long double zr = X0, zi = Y0;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        TPower::Step(zr, zi, X, Y);
        const long double dr = zr - X0, di = zi - Y0;
        if (RootExceeds(dr * dr + di * di, Limit)) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
}

// Julia kind of powers 3 to 5: starts at the point, adds the constant, measures from
// the origin.
template <class TPower>
long double JuliaOf(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    if (N == 0) return 1.0L;
    long double zr = X, zi = Y;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        TPower::Step(zr, zi, X0, Y0);
        if (RootExceeds(zr * zr + zi * zi, 2)) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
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
    if (N == 0) return 1.0L;
    long double zr = X, zi = Y;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        TPower2::Step(zr, zi, X0, Y0);
        const long double dr = zr - X, di = zi - Y;
        if (RootExceeds(dr * dr + di * di, 3)) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
}

long double Julia3(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    return JuliaOf<TPower3>(N, X, Y, X0, Y0);
}

long double Julia4(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    return JuliaOf<TPower4>(N, X, Y, X0, Y0);
}

long double Julia5(std::uint32_t N, long double X, long double Y, long double X0, long double Y0) {
    return JuliaOf<TPower5>(N, X, Y, X0, Y0);
}

long double BarnsleyMandelbrot1(std::uint32_t N, long double X, long double Y, long double X0,
                                long double Y0) {
    if (N == 0) return 1.0L;
    long double zr = X0, zi = Y0;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        const long double s = Shift(zr, zr >= 0);
        zr = s * X - zi * Y;
        zi = s * Y + zi * X;
        const long double dr = zr - X0, di = zi - Y0;
        if (dr * dr + di * di > 4) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
}

long double BarnsleyMandelbrot4(std::uint32_t N, long double X, long double Y, long double X0,
                                long double Y0) {
    if (N == 0) return 1.0L;
    long double zr = X0, zi = Y0;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        long double s = zr;
        if (zr < 0) {
            s = zr + 1;
        } else if (zr > 0) {
            s = zr - 1;
        }
        zr = s * s - zi * zi + Y;
        zi = s * 2 * zi + X;
        if (zr * zr + zi * zi > 4) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
}

long double BarnsleyJulia1(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0) {
    if (N == 0) return 1.0L;
    long double zr = X, zi = Y;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        const long double s = Shift(zr, zr >= 0);
        zr = s * X0 - zi * Y0;
        zi = s * Y0 + zi * X0;
        if (zr * zr + zi * zi > 4) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
}

long double BarnsleyJulia2(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0) {
    if (N == 0) return 1.0L;
    long double zr = X, zi = Y;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        const long double s = Shift(zr, zr * Y0 + zi * X0 >= 0);
        zr = s * X0 - zi * Y0;
        zi = s * Y0 + zi * X0;
        if (zr * zr + zi * zi > 4) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
}

long double BarnsleyJulia3(std::uint32_t N, long double X, long double Y, long double X0,
                           long double Y0) {
    if (N == 0) return 1.0L;
    long double zr = X, zi = Y;
    TOrbitCheck<2> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        const long double t = zr;
        if (t > 0) {
            zr = t * t + zi * zi - 1;
            zi = t * 2 * zi;
        } else {
            zr = t * t + zi * zi - 1 + X0 * t;
            zi = t * 2 * zi + Y0 * t;
        }
        if (zr * zr + zi * zi > 4) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi)) return 1.0L;
    }
    return 1.0L;
}

long double Spider(std::uint32_t N, long double X, long double Y, long double, long double) {
    if (N == 0) return 1.0L;
    long double zr = X, zi = Y, cr = X, ci = Y;
    TOrbitCheck<4> Orbit;
    for (std::uint64_t k = 1; k <= N; ++k) {
        if (GivenUp(k)) return 1.0L;
        TPower2::Step(zr, zi, cr, ci);
        cr = cr / 2 + zr;
        ci = ci / 2 + zi;
        const long double dr = zr - cr, di = zi - ci;
        if (RootExceeds(dr * dr + di * di, 4)) return Escape(k, N);
        if (Orbit.Returns(k, zr, zi, cr, ci)) return 1.0L;
    }
    return 1.0L;
}
