#include "engine/formulas/certifiedTrap.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/formulas/powerSteps.h"

namespace {

// The unit roundoff of the 64-bit significand: a rounded operation is off by at most
// U times its exact result (round to nearest).
constexpr long double U = 0x1p-64L;

// Every bound below is a sum or product of at most 30 nonnegative terms, whose computed
// value lies within a factor (1 + U)^30 < 1 + 2^-59 of the exact one; Up makes it an
// upper bound, and Down a lower bound of a value, with room to spare.
inline long double Up(long double X) {
    return X * (1 + 0x1p-50L);
}
inline long double Down(long double X) {
    return X * (1 - 0x1p-50L);
}

// The largest value a certificate works with; beyond it, it declines, so that nothing it
// computes comes near overflow.
constexpr long double Largest = 64;

// The escape test's margin: a ball within Limit * (1 - 2^-40) of the centre gives a
// squared distance, rounded, that is below Limit^2.
constexpr long double EscapeMargin = 1 - 0x1p-40L;

inline long double Power(long double X, int D) {
    long double P = 1;
    for (int i = 0; i < D; ++i)
        P *= X;
    return P;
}

// The binomial coefficients C(D, K) for D up to 5.
constexpr long double Binomials[6][6] = {{1},          {1, 1},          {1, 2, 1},
                                         {1, 3, 3, 1}, {1, 4, 6, 4, 1}, {1, 5, 10, 10, 5, 1}};

// An upper bound of |(a + w)^D - a^D| for |a| <= A and |w| <= R: (A + R)^D - A^D, as the
// sum of its binomial terms, R (C(D, 1) A^(D-1) + C(D, 2) A^(D-2) R + ... + R^(D-1)) in
// Horner's form.
long double Spread(int D, long double A, long double R) {
    long double S = 1; // C(D, D)
    for (int k = D - 1; k >= 1; --k)
        S = S * R + Binomials[D][k] * Power(A, D - k);
    return Up(S * R);
}

// |x| for a point of the plane, rounded up. The root is taken in double precision,
// which is quicker: the square rounded to a double and its root are each within 2^-53 of
// their exact values, which the factor 1 + 2^-46 more than covers. Squares below 2^-900
// are rooted in full, as a double could not hold them.
inline long double AbsUp(long double Re, long double Im) {
    const long double Square = Re * Re + Im * Im;
    if (!(Square > 0x1p-900L)) return Up(std::sqrt(Square));
    return static_cast<long double>(std::sqrt(static_cast<double>(Square))) * (1 + 0x1p-46L);
}

inline bool Moderate(long double V) {
    return std::fabs(V) <= Largest; // false for a NaN
}

} // namespace

long double StepErrorBound(int Degree, int Roundings, long double M, long double C) {
    // (|zr| + |zi|)^D <= 2^(D/2) |z|^D: the sum of the products of both components.
    static constexpr long double RootTwoPowers[] = {1, 1.4143L, 2, 2.8285L, 4, 5.6569L};
    // 2^-8000 stands for the absolute errors of results that underflow (each below
    // 2^-16445, and at most 2^34 times larger after later products of such values).
    const long double Terms = RootTwoPowers[Degree] * Power(M, Degree) + C + 0x1p-8000L;
    // gamma_n = n U / (1 - n U) < n U (1 + 2^-58).
    return Up(Roundings * U * Terms);
}

template <class TPower>
bool CertifyTrapCycle(long double Ar, long double Ai, int Period, long double Cr, long double Ci,
                      TTrapCycle& Cycle, bool Widely) {
    constexpr int D = TPower::Degree;
    if (Period < 1 || Period > MaxTrapPeriod) return false;
    if (!Moderate(Cr) || !Moderate(Ci) || !Moderate(Ar) || !Moderate(Ai)) return false;
    const long double C = Up(std::fabs(Cr) + std::fabs(Ci));
    // The centres: the rounded orbit of A, and bounds of their moduli. Lambda and Q give
    // the first- and second-order growth of a radius along the cycle, r_p = Lambda r +
    // Q r^2, and so the radius to try: only their check below needs rigour.
    long double Mag[MaxTrapPeriod];
    long double zr = Ar, zi = Ai, Lambda = 1, Q = 0;
    for (int j = 0; j < Period; ++j) {
        Cycle.Cr[j] = zr;
        Cycle.Ci[j] = zi;
        Mag[j] = AbsUp(zr, zi);
        const long double A = D * Power(Mag[j], D - 1);
        Q = A * Q + Binomials[D][2] * Power(Mag[j], D - 2) * Lambda * Lambda;
        Lambda *= A;
        TPower::Step(zr, zi, Cr, Ci);
        if (!Moderate(zr) || !Moderate(zi)) return false;
    }
    if (Lambda > 1 - 0x1p-40L) return false;
    const long double dr = zr - Cycle.Cr[0], di = zi - Cycle.Ci[0];
    const long double Return2 = Up(dr * dr + di * di); // |A_p - A_0|^2, rounded up
    // (Q is 1 for a fixed point of the power 2.)
    const long double Widest = Q == 1 ? 1 - Lambda : (1 - Lambda) / (Q > 0x1p-20L ? Q : 0x1p-20L);
    // The widest radius first: it holds the orbit soonest. A narrower one holds where the
    // centre lies off the cycle. Widely tries many, beyond the second-order estimate too
    // (where the cycle's balls grow less than it allows for).
    static constexpr long double Few[] = {0.875L, 0.5L, 0.125L};
    static constexpr long double Many[] = {2,      1.6L, 1.28L,  1,     0.875L, 0.75L,
                                           0.625L, 0.5L, 0.375L, 0.25L, 0.125L, 0.03125L};
    const long double* Shares = Widely ? Many : Few;
    const int ShareCount = Widely ? 12 : 3;
    const long double Cap = 1;
    for (int t = 0; t < ShareCount; ++t) {
        const long double Share = Shares[t];
        const long double R0 = Widest * Share < Cap ? Widest * Share : Cap;
        if (!(R0 > 0x1p-4000L)) continue;
        long double R = R0;
        for (int j = 0; j < Period; ++j) {
            Cycle.R[j] = R;
            const long double M = Up(Mag[j] + R);
            // Any z of ball j steps to within Spread of the exact step of its centre,
            // each step off its exact value by at most the bound: the rounded centre
            // and the rounded z are both.
            R = Up(Spread(D, Mag[j], R) + 2 * StepErrorBound(D, TPower::Roundings, M, C));
            if (!(R < Largest)) break;
        }
        if (!(R < R0)) continue;
        // |A_p - A_0| + R_p <= R0, in squares.
        const long double Room = Down(R0 - R);
        if (!(Return2 <= Down(Room * Room))) continue;
        Cycle.Period = Period;
        return true;
    }
    return false;
}

template bool CertifyTrapCycle<TPower2>(long double, long double, int, long double, long double,
                                        TTrapCycle&, bool);
template bool CertifyTrapCycle<TPower3>(long double, long double, int, long double, long double,
                                        TTrapCycle&, bool);
template bool CertifyTrapCycle<TPower4>(long double, long double, int, long double, long double,
                                        TTrapCycle&, bool);
template bool CertifyTrapCycle<TPower5>(long double, long double, int, long double, long double,
                                        TTrapCycle&, bool);

bool BallInside(long double Cr, long double Ci, long double R, long double Er, long double Ei,
                long double Limit) {
    if (!Moderate(Er) || !Moderate(Ei)) return false;
    const long double Within = Down(Limit * EscapeMargin);
    if (!(R < Within)) return false;
    const long double Room = Down(Within - R);
    const long double dr = Cr - Er, di = Ci - Ei;
    return Up(dr * dr + di * di) <= Down(Room * Room);
}

TTrapDisk TrapDiskOf(const TTrapCycle& Cycle) {
    // The test computes the squared distance at least (1 - U)^4 times the exact one.
    return {Cycle.Cr[0], Cycle.Ci[0], Down(Cycle.R[0] * Cycle.R[0])};
}

namespace {

// The square root of (Re, Im) with a real part of at least 0, or false where it is 0.
// In double precision, which is quicker: a centre needs no more, as the certificate
// measures how far it lies off the cycle.
bool Root(long double Re, long double Im, long double& Sr, long double& Si) {
    const double R = static_cast<double>(Re), I = static_cast<double>(Im);
    const double Modulus = std::sqrt(R * R + I * I);
    const double S = std::sqrt((Modulus + R) / 2);
    if (!(S > 0x1p-30)) return false;
    Sr = static_cast<long double>(S);
    Si = static_cast<long double>(I / (2 * S));
    return true;
}

// The radius of a ball B(A, R) that the rounded step of the power 2 carries into itself
// for every added c with |c - (Cr, Ci)| <= Rho, or 0 where none is proven. With f_c the
// exact step, F_c the rounded one, E their bound (StepErrorBound) and |z - A| <= R:
//   |F_c(z) - A| <= E + |f_c(z) - f_c(A)| + |f_c(A) - f(A)| + E + |F(A) - A|
//               <= 2 E + R (2 |A| + R) + Rho + T,
// f, F those of (Cr, Ci) and T = |F(A) - A|_1 >= |F(A) - A|; so the ball holds where
// 2 |A| R <= G = R - R^2 - 2 E - T - Rho, compared in squares, 4 |A|^2 R^2 <= G^2,
// which needs no root of a modulus. E is taken at M^2 = 2 |A|^2 + 2 R^2 >= (|A| + R)^2
// and C = |Cr| + |Ci| + 2 Rho >= |Re c| + |Im c|. The radius tried: shares of the widest,
// 1 - 2 |A| = (1 - 4 |A|^2) / (1 + 2 |A|), where only the check needs rigour.
long double FixedPoint2Radius(long double Ar, long double Ai, long double Cr, long double Ci,
                              long double Rho) {
    if (!Moderate(Cr) || !Moderate(Ci) || !Moderate(Ar) || !Moderate(Ai) || !(Rho >= 0) ||
        !(Rho <= 1))
        return 0;
    const long double C = Up(std::fabs(Cr) + std::fabs(Ci) + 2 * Rho);
    const long double A2 = Up(Ar * Ar + Ai * Ai); // >= |A|^2
    const long double Gap = 1 - 4 * A2;
    if (!(Gap > 0x1p-40L)) return 0;
    // (A double could not hold the smallest squares, nor need they a root: 1 - 4 |A|^2
    // is then the widest radius within a hair.)
    const long double Estimate =
        A2 > 0x1p-900L ? static_cast<long double>(std::sqrt(static_cast<double>(A2))) : 0;
    const long double Widest = Gap / (1 + 2 * Estimate);
    long double Fr = Ar, Fi = Ai;
    TPower2::Step(Fr, Fi, Cr, Ci);
    const long double T = Up(std::fabs(Fr - Ar) + std::fabs(Fi - Ai));
    for (const long double Share : {0.875L, 0.5L, 0.125L}) {
        const long double R = Widest * Share;
        if (!(R > 0x1p-4000L)) return 0;
        const long double R2 = Up(R * R);
        const long double M2 = Up(2 * A2 + 2 * R2);
        const long double E = Up(TPower2::Roundings * U * (2 * M2 + C + 0x1p-8000L));
        const long double G = Down(Down(R - R2) - Up(2 * E + T + Rho));
        if (G > 0 && Up(Up(4 * A2) * R2) <= Down(G * G)) return R;
    }
    return 0;
}

bool Mandelbrot2Cycle(long double X, long double Y, TTrapCycle& Cycle) {
    // Cheap filters first, without a root: the main cardioid, q (q + x - 1/4) <= y^2 / 4
    // with q = (x - 1/4)^2 + y^2, and the disk of radius 1/4 around -1.
    const long double Xq = X - 0.25L, Q = Xq * Xq + Y * Y;
    long double Sr, Si;
    if (Q * (Q + Xq) <= 0.25L * Y * Y) {
        // The fixed point (1 - sqrt(1 - 4c)) / 2.
        if (Root(1 - 4 * X, -4 * Y, Sr, Si) &&
            CertifyTrapCycle<TPower2>((1 - Sr) / 2, -Si / 2, 1, X, Y, Cycle))
            return true;
    }
    const long double Xb = X + 1;
    if (Xb * Xb + Y * Y < 0.0625L) {
        // A point of the cycle of two, a root of z^2 + z + c + 1: (-1 + sqrt(-3 - 4c)) / 2.
        if (Root(-3 - 4 * X, -4 * Y, Sr, Si) &&
            CertifyTrapCycle<TPower2>((Sr - 1) / 2, Si / 2, 2, X, Y, Cycle))
            return true;
    }
    return false;
}

} // namespace

TTrapDisk Mandelbrot2Trap(long double X, long double Y, long double X0, long double Y0) {
    // The filters of Mandelbrot2Cycle need no more than InMandelbrot2Bulbs' bounds.
    if (!(std::fabs(X) <= 4 && std::fabs(Y) <= 4)) return {};
    TTrapCycle Cycle;
    if (!Mandelbrot2Cycle(X, Y, Cycle)) return {};
    for (int j = 0; j < Cycle.Period; ++j)
        if (!BallInside(Cycle.Cr[j], Cycle.Ci[j], Cycle.R[j], X0, Y0, 4)) return {};
    return TrapDiskOf(Cycle);
}

TTrapDisk Mandelbrot2SharedTrap(long double X, long double Y, long double Rho, long double X0,
                                long double Y0) {
    if (!(std::fabs(X) <= 4 && std::fabs(Y) <= 4)) return {};
    // The fixed point (1 - sqrt(1 - 4c)) / 2 of the centre.
    long double Sr, Si;
    if (!Root(1 - 4 * X, -4 * Y, Sr, Si)) return {};
    const long double Ar = (1 - Sr) / 2, Ai = -Si / 2;
    const long double R = FixedPoint2Radius(Ar, Ai, X, Y, Rho);
    if (!(R > 0) || !BallInside(Ar, Ai, R, X0, Y0, 4)) return {};
    return {Ar, Ai, Down(R * R)};
}

namespace {

// A point of the attracting cycle of Period steps near (zr, zi), refined by Newton's
// method on f^Period(z) - z; left as it was where the method does not settle.
template <class TPower>
void RefineCyclePoint(long double& zr, long double& zi, int Period, long double Cr,
                      long double Ci) {
    constexpr int D = TPower::Degree;
    for (int Round = 0; Round < 8; ++Round) {
        long double wr = zr, wi = zi, Gr = 1, Gi = 0; // the derivative of f^Period
        for (int j = 0; j < Period; ++j) {
            // d w^(D-1), times the derivative so far.
            long double Pr = D, Pi = 0;
            for (int i = 1; i < D; ++i) {
                const long double T = Pr * wr - Pi * wi;
                Pi = Pr * wi + Pi * wr;
                Pr = T;
            }
            const long double T = Gr * Pr - Gi * Pi;
            Gi = Gr * Pi + Gi * Pr;
            Gr = T;
            TPower::Step(wr, wi, Cr, Ci);
            if (!Moderate(wr) || !Moderate(wi) || !Moderate(Gr) || !Moderate(Gi)) return;
        }
        // z -= (f^p(z) - z) / (f^p'(z) - 1)
        const long double Nr = wr - zr, Ni = wi - zi, Dr = Gr - 1, Di = Gi;
        const long double Den = Dr * Dr + Di * Di;
        if (!(Den > 0x1p-60L)) return;
        const long double Sr = (Nr * Dr + Ni * Di) / Den, Si = (Ni * Dr - Nr * Di) / Den;
        if (!(std::fabs(Sr) + std::fabs(Si) < 1)) return;
        zr -= Sr;
        zi -= Si;
    }
}

// The period of the cycle the orbit from (zr, zi) lies near: the step among the next
// Steps that comes back four times closer than any before it, the last such (a
// multiple of the period comes back about as close, not four times closer); Closest is
// its squared distance. 0 when the orbit leaves the moderate range.
template <class TPower>
int NearReturn(long double zr, long double zi, long double Cr, long double Ci, int Steps,
               long double& Closest) {
    long double wr = zr, wi = zi;
    Closest = 0;
    int Period = 0;
    for (int j = 1; j <= Steps; ++j) {
        TPower::Step(wr, wi, Cr, Ci);
        if (!Moderate(wr) || !Moderate(wi)) return 0;
        const long double dr = wr - zr, di = wi - zi, D2 = dr * dr + di * di;
        if (Period == 0 || D2 < Closest * 0.25L) {
            Closest = D2;
            Period = j;
        }
    }
    return Period;
}

template <class TPower> bool FindJuliaCycle(long double X0, long double Y0, TTrapCycle& Cycle) {
    if (!Moderate(X0) || !Moderate(Y0)) return false;
    // The critical point's orbit is drawn to every attracting cycle.
    long double zr = 0, zi = 0;
    long double Done = 0;
    for (const long double Until : {256.0L, 2048.0L, 16384.0L, 131072.0L}) {
        for (; Done < Until; ++Done) {
            TPower::Step(zr, zi, X0, Y0);
            if (!Moderate(zr) || !Moderate(zi)) return false;
        }
        long double Closest;
        const int Period = NearReturn<TPower>(zr, zi, X0, Y0, MaxTrapPeriod, Closest);
        if (Period == 0) return false;
        long double ar = zr, ai = zi;
        RefineCyclePoint<TPower>(ar, ai, Period, X0, Y0);
        if (CertifyTrapCycle<TPower>(ar, ai, Period, X0, Y0, Cycle, true)) return true;
    }
    return false;
}

// The longest cycle looked for in a Mandelbrot orbit: the looks are paid for by orbits
// that escape too, and longer cycles belong to bulbs too small to matter.
constexpr int OrbitPeriods = 32;

// How close an orbit must come back to its state for a search of its cycle: a squared
// distance. Farther, it is not yet near an attracting cycle, or near none.
constexpr long double NearEnough = 1e-4L;

template <class TPower> struct TJuliaMemo {
    TTrapCycle Cycle;
    TJuliaTrap Trap;
};

} // namespace

template <class TPower>
const TJuliaTrap& FindJuliaTrap(long double X0, long double Y0, long double Limit) {
    thread_local TJuliaMemo<TPower> Memo;
    // The search raises no fault in a pixel's flags, whatever it meets.
    std::fexcept_t Flags;
    std::fegetexceptflag(&Flags, FE_ALL_EXCEPT);
    Memo.Trap = {};
    if (FindJuliaCycle<TPower>(X0, Y0, Memo.Cycle)) {
        const long double Within = Down(Limit * EscapeMargin);
        // The ball around the whole cycle, centred on its first ball's centre.
        long double Reach = Memo.Cycle.R[0];
        for (int j = 1; j < Memo.Cycle.Period; ++j) {
            const long double To =
                Up(AbsUp(Memo.Cycle.Cr[j] - Memo.Cycle.Cr[0], Memo.Cycle.Ci[j] - Memo.Cycle.Ci[0]) +
                   Memo.Cycle.R[j]);
            if (To > Reach) Reach = To;
        }
        Memo.Cycle.Reach = Reach;
        if (Memo.Cycle.Reach < Within) {
            const long double Room = Down(Within - Memo.Cycle.Reach);
            Memo.Trap.Cycle = &Memo.Cycle;
            Memo.Trap.Disk = TrapDiskOf(Memo.Cycle);
            Memo.Trap.Ur = Memo.Cycle.Cr[0];
            Memo.Trap.Ui = Memo.Cycle.Ci[0];
            Memo.Trap.Room2 = Down(Room * Room);
        }
    }
    std::fesetexceptflag(&Flags, FE_ALL_EXCEPT);
    TJuliaLast<TPower>& Last = JuliaLast<TPower>;
    TJuliaLast<TPower>::BitsOf(X0, Last.Mantissas[0], Last.Exponents[0]);
    TJuliaLast<TPower>::BitsOf(Y0, Last.Mantissas[1], Last.Exponents[1]);
    TJuliaLast<TPower>::BitsOf(Limit, Last.Mantissas[2], Last.Exponents[2]);
    Last.Trap = &Memo.Trap;
    return Memo.Trap;
}

template const TJuliaTrap& FindJuliaTrap<TPower2>(long double, long double, long double);
template const TJuliaTrap& FindJuliaTrap<TPower3>(long double, long double, long double);
template const TJuliaTrap& FindJuliaTrap<TPower4>(long double, long double, long double);
template const TJuliaTrap& FindJuliaTrap<TPower5>(long double, long double, long double);

template <class TPower>
TTrapDisk TrapFromOrbit(long double Zr, long double Zi, long double X, long double Y,
                        long double X0, long double Y0, long double Limit) {
    if (!Moderate(X) || !Moderate(Y) || !Moderate(Zr) || !Moderate(Zi)) return {};
    // The search raises no fault in a pixel's flags, whatever it meets.
    std::fexcept_t Flags;
    std::fegetexceptflag(&Flags, FE_ALL_EXCEPT);
    TTrapDisk Disk;
    long double Closest;
    const int Period = NearReturn<TPower>(Zr, Zi, X, Y, OrbitPeriods, Closest);
    if (Period != 0 && Closest < NearEnough) {
        long double ar = Zr, ai = Zi;
        RefineCyclePoint<TPower>(ar, ai, Period, X, Y);
        TTrapCycle Cycle;
        if (CertifyTrapCycle<TPower>(ar, ai, Period, X, Y, Cycle)) {
            bool Inside = true;
            for (int j = 0; j < Cycle.Period && Inside; ++j)
                Inside = BallInside(Cycle.Cr[j], Cycle.Ci[j], Cycle.R[j], X0, Y0, Limit);
            if (Inside) Disk = TrapDiskOf(Cycle);
        }
    }
    std::fesetexceptflag(&Flags, FE_ALL_EXCEPT);
    return Disk;
}

template TTrapDisk TrapFromOrbit<TPower2>(long double, long double, long double, long double,
                                          long double, long double, long double);
template TTrapDisk TrapFromOrbit<TPower3>(long double, long double, long double, long double,
                                          long double, long double, long double);
template TTrapDisk TrapFromOrbit<TPower4>(long double, long double, long double, long double,
                                          long double, long double, long double);
template TTrapDisk TrapFromOrbit<TPower5>(long double, long double, long double, long double,
                                          long double, long double, long double);
