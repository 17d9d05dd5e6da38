#pragma once

// The steps of the power formulas, shared by the Mandelbrot and Julia kinds and by the
// certified trap; (Cr, Ci) is the value added to the new z. Degree is the power, and
// Roundings the most rounded operations that any product of a component passes through,
// its own multiplications and then the additions of the sum (the bound on a step's
// rounding error in certifiedTrap.cpp rests on these counts).
struct TPower2 {
    static constexpr int Degree = 2;
    static constexpr int Roundings = 3; // zr*zr, then - and +; t*2, *zi, then +
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr - zi * zi + Cr;
        zi = t * 2 * zi + Ci;
    }
};

struct TPower3 {
    static constexpr int Degree = 3;
    static constexpr int Roundings = 5; // zr*3*zi*zi: 3 products, then - and +
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr * zr - zr * 3 * zi * zi + Cr;
        zi = t * 3 * t * zi - zi * zi * zi + Ci;
    }
};

struct TPower4 {
    static constexpr int Degree = 4;
    static constexpr int Roundings = 7; // zr*6*zr*zi*zi: 4 products, then -, + and +
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr * zr * zr - zr * 6 * zr * zi * zi + zi * zi * zi * zi + Cr;
        zi = t * 4 * t * t * zi - t * 4 * zi * zi * zi + Ci;
    }
};

struct TPower5 {
    static constexpr int Degree = 5;
    static constexpr int Roundings = 8; // zr*10*zr*zr*zi*zi: 5 products, then -, + and +
    static void Step(long double& zr, long double& zi, long double Cr, long double Ci) {
        const long double t = zr;
        zr = zr * zr * zr * zr * zr - zr * 10 * zr * zr * zi * zi + zr * 5 * zi * zi * zi * zi + Cr;
        zi = t * 5 * t * t * t * zi - t * 10 * t * zi * zi * zi + zi * zi * zi * zi * zi + Ci;
    }
};
