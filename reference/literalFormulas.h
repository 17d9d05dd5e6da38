#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/formulas/formulaCatalogue.h"

// The formula routines transcribed as literally as possible: a square root in every
// escape test that has one, no shared helpers, no cycle check, no trap. The benchmark
// times the engine's routines against these, and the engine tests check that both agree
// bit for bit. Not part of the program.
namespace Literal {

inline long double Fraction(std::uint64_t k, std::uint32_t N) {
    return static_cast<long double>(k - 1) / static_cast<long double>(N);
}

inline long double Mandelbrot2(std::uint32_t N, long double X, long double Y, long double X0,
                               long double Y0) {
    long double zr = X0, zi = Y0;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr - zi * zi + X;
        zi = t * 2 * zi + Y;
        if (std::sqrt((zr - X0) * (zr - X0) + (zi - Y0) * (zi - Y0)) > 4) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Mandelbrot3(std::uint32_t N, long double X, long double Y, long double X0,
                               long double Y0) {
    long double zr = X0, zi = Y0;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr * zr - zr * 3 * zi * zi + X;
        zi = t * 3 * t * zi - zi * zi * zi + Y;
        if (std::sqrt((zr - X0) * (zr - X0) + (zi - Y0) * (zi - Y0)) > 2) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Mandelbrot4(std::uint32_t N, long double X, long double Y, long double X0,
                               long double Y0) {
    long double zr = X0, zi = Y0;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr * zr * zr - zr * 6 * zr * zi * zi + zi * zi * zi * zi + X;
        zi = t * 4 * t * t * zi - t * 4 * zi * zi * zi + Y;
        if (std::sqrt((zr - X0) * (zr - X0) + (zi - Y0) * (zi - Y0)) > 2) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Mandelbrot5(std::uint32_t N, long double X, long double Y, long double X0,
                               long double Y0) {
    long double zr = X0, zi = Y0;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr * zr * zr * zr - zr * 10 * zr * zr * zi * zi + zr * 5 * zi * zi * zi * zi + X;
        zi = t * 5 * t * t * t * zi - t * 10 * t * zi * zi * zi + zi * zi * zi * zi * zi + Y;
        if (std::sqrt((zr - X0) * (zr - X0) + (zi - Y0) * (zi - Y0)) > 2) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Julia2(std::uint32_t N, long double X, long double Y, long double X0,
                          long double Y0) {
    long double zr = X, zi = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr - zi * zi + X0;
        zi = t * 2 * zi + Y0;
        if (std::sqrt((zr - X) * (zr - X) + (zi - Y) * (zi - Y)) > 3) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Julia3(std::uint32_t N, long double X, long double Y, long double X0,
                          long double Y0) {
    long double zr = X, zi = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr * zr - zr * 3 * zi * zi + X0;
        zi = t * 3 * t * zi - zi * zi * zi + Y0;
        if (std::sqrt(zr * zr + zi * zi) > 2) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Julia4(std::uint32_t N, long double X, long double Y, long double X0,
                          long double Y0) {
    long double zr = X, zi = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr * zr * zr - zr * 6 * zr * zi * zi + zi * zi * zi * zi + X0;
        zi = t * 4 * t * t * zi - t * 4 * zi * zi * zi + Y0;
        if (std::sqrt(zr * zr + zi * zi) > 2) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Julia5(std::uint32_t N, long double X, long double Y, long double X0,
                          long double Y0) {
    long double zr = X, zi = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr * zr * zr * zr - zr * 10 * zr * zr * zi * zi + zr * 5 * zi * zi * zi * zi + X0;
        zi = t * 5 * t * t * t * zi - t * 10 * t * zi * zi * zi + zi * zi * zi * zi * zi + Y0;
        if (std::sqrt(zr * zr + zi * zi) > 2) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double BarnsleyMandelbrot1(std::uint32_t N, long double X, long double Y,
                                       long double X0, long double Y0) {
    long double zr = X0, zi = Y0;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        long double s;
        if (zr >= 0)
            s = zr - 1;
        else
            s = zr + 1;
        zr = s * X - zi * Y;
        zi = s * Y + zi * X;
        if ((zr - X0) * (zr - X0) + (zi - Y0) * (zi - Y0) > 4) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double BarnsleyMandelbrot4(std::uint32_t N, long double X, long double Y,
                                       long double X0, long double Y0) {
    long double zr = X0, zi = Y0;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        long double s;
        if (zr < 0)
            s = zr + 1;
        else if (zr > 0)
            s = zr - 1;
        else
            s = zr;
        zr = s * s - zi * zi + Y;
        zi = s * 2 * zi + X;
        if (zr * zr + zi * zi > 4) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double BarnsleyJulia1(std::uint32_t N, long double X, long double Y, long double X0,
                                  long double Y0) {
    long double zr = X, zi = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        long double s;
        if (zr >= 0)
            s = zr - 1;
        else
            s = zr + 1;
        zr = s * X0 - zi * Y0;
        zi = s * Y0 + zi * X0;
        if (zr * zr + zi * zi > 4) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double BarnsleyJulia2(std::uint32_t N, long double X, long double Y, long double X0,
                                  long double Y0) {
    long double zr = X, zi = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        long double s;
        if (zr * Y0 + zi * X0 >= 0)
            s = zr - 1;
        else
            s = zr + 1;
        zr = s * X0 - zi * Y0;
        zi = s * Y0 + zi * X0;
        if (zr * zr + zi * zi > 4) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double BarnsleyJulia3(std::uint32_t N, long double X, long double Y, long double X0,
                                  long double Y0) {
    long double zr = X, zi = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        if (zr > 0) {
            zr = zr * zr + zi * zi - 1;
            zi = t * 2 * zi;
        } else {
            zr = zr * zr + zi * zi - 1 + X0 * zr;
            zi = t * 2 * zi + Y0 * t;
        }
        if (zr * zr + zi * zi > 4) return Fraction(k, N);
    }
    return 1.0L;
}

inline long double Spider(std::uint32_t N, long double X, long double Y, long double, long double) {
    long double zr = X, zi = Y, cr = X, ci = Y;
    if (N == 0) return 1.0L;
    for (std::uint64_t k = 1; k <= N; ++k) {
        const long double t = zr;
        zr = zr * zr - zi * zi + cr;
        zi = t * 2 * zi + ci;
        cr = cr / 2 + zr;
        ci = ci / 2 + zi;
        if (std::sqrt((zr - cr) * (zr - cr) + (zi - ci) * (zi - ci)) > 4) return Fraction(k, N);
    }
    return 1.0L;
}

// In the order of the catalogue; an entry without a literal routine does not compile.
#define SPIRALUX_LITERAL_ROUTINE(Routine, ...) &Literal::Routine,
inline constexpr std::array<TFormulaFunc, FormulaCount> Formulas = {
    SPIRALUX_FORMULAS(SPIRALUX_LITERAL_ROUTINE)};
#undef SPIRALUX_LITERAL_ROUTINE

} // namespace Literal
