#include "engine/formulas/certifiedTrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "engine/formulas/formulas.h"
#include "engine/formulas/powerSteps.h"
#include "engine/rows/renderRow.h"
#include "engine/rows/renderTables.h"
#include "platform/fpu.h"
#include "reference/literalFormulas.h"
#include "tests/support/latePoint.h"
#include "tests/support/literalRow.h"
#include "tests/support/sameBits.h"

namespace {

// Far more exact than the 64-bit significand: 113 bits, so the step's exact value
// is known to within 2^-49 of the error being measured.
__extension__ typedef __float128 TQuad;

// A view whose grid of points each routine must render as its literal form does.
struct TView {
    const char* Name;
    int Formula;
    std::uint32_t N;
    long double XMin, XMax, YMin, YMax, X0, Y0;
    int Columns, Rows;
    bool Trapped; // whether some point of the grid is expected to have a trap
};

void PrintTo(const TView& V, std::ostream* Out) {
    *Out << V.Name;
}

// The constant of the power-D formula whose fixed point has the real multiplier Lambda:
// z = (Lambda / D)^(1/(D-1)), c = z - z^D.
long double ConstantWithMultiplier(int D, long double Lambda) {
    const long double Z = std::pow(Lambda / D, 1.0L / (D - 1));
    return Z - std::pow(Z, static_cast<long double>(D));
}

// Interiors, and views that straddle a boundary where orbits creep towards their cycle
// or past it for hundreds of thousands of steps.
const TView Views[] = {
    {"CardioidInterior", 0, 20000, -0.7L, 0.2L, -0.6L, 0.6L, 0, 0, 9, 9, true},
    {"BesideTheCusp", 0, 1000000, 0.24999998L, 0.24999999L, -1e-13L, 1e-13L, 0, 0, 4, 3, true},
    {"AcrossTheCusp", 0, 400000, 0.2499999L, 0.2500001L, -1e-9L, 1e-9L, 0, 0, 5, 3, true},
    {"TheNeck", 0, 300000, -0.7501L, -0.7499L, -1e-4L, 1e-4L, 0, 0, 5, 5, true},
    {"BulbsLeftEnd", 0, 200000, -1.2500001L, -1.2499999L, -1e-7L, 1e-7L, 0, 0, 5, 3, true},
    {"BulbsTopEdge", 0, 200000, -1.0000001L, -0.9999999L, 0.2499999L, 0.2500001L, 0, 0, 5, 5, true},
    {"SeahorseValley", 0, 50000, -0.77L, -0.73L, 0.06L, 0.14L, 0, 0, 9, 9, true},
    {"WithAStartConstant", 0, 50000, -1.3L, 0.3L, -0.6L, 0.6L, 0.05L, -0.02L, 9, 9, true},
    // Traps exist, but the orbits that start at the constant escape at once.
    {"StartConstantFarOff", 0, 20000, -1.3L, 0.3L, -0.6L, 0.6L, 3.9L, 0.1L, 9, 9, true},
    // Bulbs no closed form gives: their traps are found in the orbits.
    {"BulbOfThree", 0, 100000, -0.135L, -0.105L, 0.63L, 0.76L, 0, 0, 7, 9, true},
    {"BulbsOfFourAndMore", 0, 100000, -1.4L, -1.26L, -0.05L, 0.05L, 0, 0, 9, 5, true},
    {"BulbOfThreeWithAStartConstant", 0, 100000, -0.135L, -0.105L, 0.63L, 0.76L, 0.01L, 0.01L, 7, 9,
     true},
    {"Mandelbrot3", 1, 50000, -1, 1, -1, 1, 0, 0, 9, 9, true},
    {"Mandelbrot3BesideItsBoundary", 1, 200000, 0.38L, 0.39L, -0.01L, 0.01L, 0, 0, 5, 3, true},
    {"Mandelbrot4", 2, 50000, -1, 1, -1, 1, 0, 0, 9, 9, true},
    {"Mandelbrot5", 3, 50000, -1, 1, -1, 1, 0, 0, 9, 9, true},
    {"Mandelbrot5WithAStartConstant", 3, 50000, -1, 1, -1, 1, 0.1L, 0, 9, 9, true},
    {"Julia2FixedPoint", 4, 20000, -2, 2, -2, 2, -0.1L, 0.1L, 9, 9, true},
    {"Julia2NearTheQuarter", 4, 100000, -1.5L, 1.5L, -1, 1, 0.2499L, 0, 9, 7, true},
    {"Julia2NearTheNeck", 4, 100000, -1.5L, 1.5L, -1, 1, -0.7499L, 0, 9, 7, true},
    {"Julia2Rabbit", 4, 20000, -1.6L, 1.6L, -1.4L, 1.4L, -0.122561L, 0.744862L, 9, 9, true},
    {"Julia2BulbOfTwo", 4, 50000, -2, 2, -1, 1, -1.2499L, 0, 9, 7, true},
    {"Julia2OutsideTheSet", 4, 20000, -1.5L, 1.5L, -1, 1, 0.2501L, 0, 9, 7, false},
    {"Julia3", 5, 20000, -1.5L, 1.5L, -1.5L, 1.5L, -0.1L, 0.1L, 9, 9, true},
    {"Julia3NearParabolic", 5, 100000, -1.5L, 1.5L, -1.5L, 1.5L, ConstantWithMultiplier(3, 0.999L),
     0, 7, 7, true},
    {"Julia4", 6, 20000, -1.5L, 1.5L, -1.5L, 1.5L, 0.4L, 0.3L, 9, 9, true},
    {"Julia4NearParabolic", 6, 100000, -1.5L, 1.5L, -1.5L, 1.5L, ConstantWithMultiplier(4, 0.999L),
     0, 7, 7, true},
    {"Julia5", 7, 20000, -1.5L, 1.5L, -1.5L, 1.5L, -0.5L, 0.2L, 9, 9, true},
    {"Julia5NearParabolic", 7, 100000, -1.5L, 1.5L, -1.5L, 1.5L, ConstantWithMultiplier(5, 0.999L),
     0, 7, 7, true},
};

// The orbit of a Mandelbrot kind looked at for a trap at the steps the routines look at.
template <class TPower>
bool OrbitHasTrap(std::uint32_t N, long double X, long double Y, long double X0, long double Y0,
                  long double Limit) {
    long double zr = X0, zi = Y0;
    std::uint64_t Look = 512;
    for (std::uint64_t k = 1; k <= N; ++k) {
        TPower::Step(zr, zi, X, Y);
        const long double dr = zr - X0, di = zi - Y0;
        if (dr * dr + di * di > Limit * Limit) return false;
        if (k == Look) {
            Look *= 4;
            if (TrapFromOrbit<TPower>(zr, zi, X, Y, X0, Y0, Limit).Exists()) return true;
        }
    }
    return false;
}

// Whether the routine of Formula has a trap at (X, Y), as the routines decide it.
bool HasTrap(int Formula, std::uint32_t N, long double X, long double Y, long double X0,
             long double Y0) {
    switch (Formula) {
    case 0:
        return Mandelbrot2Trap(X, Y, X0, Y0).Exists() || OrbitHasTrap<TPower2>(N, X, Y, X0, Y0, 4);
    case 1:
        return OrbitHasTrap<TPower3>(N, X, Y, X0, Y0, 2);
    case 2:
        return OrbitHasTrap<TPower4>(N, X, Y, X0, Y0, 2);
    case 3:
        return OrbitHasTrap<TPower5>(N, X, Y, X0, Y0, 2);
    case 4: {
        const TJuliaTrap& T = JuliaTrap<TPower2>(X0, Y0, 3);
        return T.Cycle != nullptr && T.Inside(X, Y);
    }
    case 5:
        return JuliaTrap<TPower3>(X0, Y0, 2).Cycle != nullptr;
    case 6:
        return JuliaTrap<TPower4>(X0, Y0, 2).Cycle != nullptr;
    case 7:
        return JuliaTrap<TPower5>(X0, Y0, 2).Cycle != nullptr;
    default:
        return false;
    }
}

class TrappedView : public testing::TestWithParam<TView> {};

TEST_P(TrappedView, MatchesTheLiteralRoutine) {
    const TView& V = GetParam();
    const auto f = static_cast<std::size_t>(V.Formula);
    int Trapped = 0, Inside = 0, Escaping = 0;
    for (int i = 0; i < V.Rows; ++i) {
        for (int j = 0; j < V.Columns; ++j) {
            const long double X = V.XMin + (V.XMax - V.XMin) * j / (V.Columns - 1);
            const long double Y = V.YMin + (V.YMax - V.YMin) * i / (V.Rows - 1);
            const long double A = Formulas[f](V.N, X, Y, V.X0, V.Y0);
            const long double B = Literal::Formulas[f](V.N, X, Y, V.X0, V.Y0);
            EXPECT_TRUE(SameBits(A, B))
                << "at " << static_cast<double>(X) << ", " << static_cast<double>(Y) << ": "
                << static_cast<double>(A) << " against " << static_cast<double>(B);
            const bool Trap = HasTrap(V.Formula, V.N, X, Y, V.X0, V.Y0);
            Trapped += Trap;
            Inside += B == 1;
            Escaping += B < 1;
            // The orbit of the critical point is drawn into the trap's cycle.
            if (Trap && V.Formula <= 3 && V.X0 == 0 && V.Y0 == 0) {
                EXPECT_EQ(B, 1) << static_cast<double>(X) << ", " << static_cast<double>(Y);
            }
        }
    }
    EXPECT_EQ(Trapped > 0, V.Trapped)
        << Trapped << " trapped, " << Inside << " inside, " << Escaping << " escaping";
}

INSTANTIATE_TEST_SUITE_P(Table, TrappedView, testing::ValuesIn(Views),
                         [](const testing::TestParamInfo<TView>& I) { return I.param.Name; });

// Points just outside, whose orbits linger beside a cycle for a long time and then
// escape, and points inside whose cycle no closed form gives.
const TLatePoint LatePoints[] = {
    {"JustPastTheCusp", 0, 1000000, 0.2500000001L, 0, 0, 0},
    {"JustAboveTheNeck", 0, 1000000, -0.75L, 1e-5L, 0, 0},
    {"BesideTheRootOfTheBulbOfThree", 0, 1000000, -0.1225611669L, 0.6498803581L, 0, 0},
    {"BeyondTheBulbsLeftEnd", 0, 300000, -1.2500001L, 0, 0, 0},
    {"InTheBulbOfFourBesideItsRoot", 0, 1000000, -1, 0.2500001L, 0, 0},
    {"JustAboveTheBulbsLeftEnd", 0, 1000000, -1.25L, 1e-4L, 0, 0},
    {"Julia2PixelOutsideNearTheQuarter", 4, 1000000, 0.4999L, 0, 0.2499999L, 0},
    {"Julia2CriticalOrbitPastTheQuarter", 4, 1000000, 0, 0, 0.2500000001L, 0},
    {"Julia3PastParabolic", 5, 1000000, 0, 0, ConstantWithMultiplier(3, 1) + 1e-9L, 0},
};

class LateTrapPoint : public testing::TestWithParam<TLatePoint> {};

TEST_P(LateTrapPoint, GivesTheLiteralResult) {
    EXPECT_TRUE(GivesTheLiteralResult(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Table, LateTrapPoint, testing::ValuesIn(LatePoints), LatePointName);

// Orbits that escape pass close to cycles of nearby constants and linger by repelling or
// parabolic ones; no state along them may be certified, for any period.
TEST(CertifiedTrap, NoStateOfAnEscapingOrbitIsCertified) {
    const long double Escaping[][2] = {{0.2500000001L, 0},  {0.2501L, 0},       {0.26L, 0},
                                       {-0.75L, 1e-5L},     {-0.75L, 1e-4L},    {-1.25L, 1e-4L},
                                       {-0.7436L, 0.1318L}, {-0.7453L, 0.1127L}};
    for (const auto& C : Escaping) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(C[0]) << ", " << static_cast<double>(C[1]));
        long double zr = 0, zi = 0;
        int Certified = 0, Tried = 0;
        std::uint32_t k = 0;
        for (; k < 2000000 && zr * zr + zi * zi <= 16; ++k) {
            if (k % 211 == 0) {
                for (int p = 1; p <= 4; ++p) {
                    TTrapCycle Cycle;
                    Certified += CertifyTrapCycle<TPower2>(zr, zi, p, C[0], C[1], Cycle);
                    ++Tried;
                }
                Certified += TrapFromOrbit<TPower2>(zr, zi, C[0], C[1], 0, 0, 4).Exists();
            }
            TPower2::Step(zr, zi, C[0], C[1]);
        }
        EXPECT_LT(k, 2000000u) << "the orbit was meant to escape";
        EXPECT_EQ(Certified, 0) << "of " << Tried;
        EXPECT_FALSE(Mandelbrot2Trap(C[0], C[1], 0, 0).Exists());
        EXPECT_EQ(JuliaTrap<TPower2>(C[0], C[1], 3).Cycle, nullptr);
    }
}

// The trap is that of its own point: an orbit of a point just outside the cardioid
// passes through the trap of a point just inside, lingers there, and leaves it.
TEST(CertifiedTrap, OrbitThatCrossesAnotherPointsTrapIsNotEnded) {
    const long double Inside = 0.2499L, Outside = 0.2501L;
    const TTrapDisk Trap = Mandelbrot2Trap(Inside, 0, 0, 0);
    ASSERT_TRUE(Trap.Exists());
    long double zr = 0, zi = 0;
    int InTrap = 0;
    std::uint32_t k = 1;
    for (; k <= 100000; ++k) {
        TPower2::Step(zr, zi, Outside, 0);
        if (zr * zr + zi * zi > 16) break;
        InTrap += Trap.Holds(zr, zi);
    }
    EXPECT_GT(InTrap, 10);
    EXPECT_LE(k, 100000u);
    EXPECT_FALSE(Mandelbrot2Trap(Outside, 0, 0, 0).Exists());
    EXPECT_TRUE(SameBits(Mandelbrot2(100000, Outside, 0, 0, 0),
                         Literal::Mandelbrot2(100000, Outside, 0, 0, 0)));
    EXPECT_LT(Mandelbrot2(100000, Outside, 0, 0, 0), 1);
}

// The error of one rounded step, |zr' error| + |zi' error|, measured against the step
// in 113-bit arithmetic, over random points of the disk |z| <= M with random added
// values, as a share of U ((|zr| + |zi|)^D + |Cr| + |Ci|).
template <class TPower> long double WorstErrorShare(std::mt19937_64& Random, long double M) {
    constexpr int D = TPower::Degree;
    std::uniform_real_distribution<double> Unit(-1, 1);
    long double Worst = 0;
    for (int s = 0; s < 200000; ++s) {
        // Values just above a power of two give a rounding its largest relative error.
        const auto Near = [&](double V) {
            if (s % 3 != 0) return static_cast<long double>(V);
            int E = 0;
            std::frexp(V, &E);
            return std::ldexp(static_cast<long double>(V < 0 ? -1 : 1), E - 1) *
                   (1 + std::fabs(static_cast<long double>(Unit(Random))) * 1e-3L);
        };
        const long double zr = Near(Unit(Random) * static_cast<double>(M) / 1.42);
        const long double zi = Near(Unit(Random) * static_cast<double>(M) / 1.42);
        const long double Cr = Near(Unit(Random) * 2), Ci = Near(Unit(Random) * 2);
        long double Rr = zr, Ri = zi;
        TPower::Step(Rr, Ri, Cr, Ci);
        // The exact step, (zr + i zi)^D + C.
        TQuad Pr = 1, Pi = 0;
        for (int i = 0; i < D; ++i) {
            const TQuad T = Pr * static_cast<TQuad>(zr) - Pi * static_cast<TQuad>(zi);
            Pi = Pr * static_cast<TQuad>(zi) + Pi * static_cast<TQuad>(zr);
            Pr = T;
        }
        Pr += static_cast<TQuad>(Cr);
        Pi += static_cast<TQuad>(Ci);
        const TQuad Er = static_cast<TQuad>(Rr) - Pr, Ei = static_cast<TQuad>(Ri) - Pi;
        const long double Error =
            static_cast<long double>((Er < 0 ? -Er : Er) + (Ei < 0 ? -Ei : Ei));
        const long double Terms =
            std::pow(std::fabs(zr) + std::fabs(zi), static_cast<long double>(D)) + std::fabs(Cr) +
            std::fabs(Ci);
        const long double Share = Error / (0x1p-64L * Terms);
        if (Share > Worst) Worst = Share;
        // The bound the certificate uses, at M = |z|.
        const long double Bound =
            StepErrorBound(D, TPower::Roundings, std::hypot(zr, zi), std::fabs(Cr) + std::fabs(Ci));
        EXPECT_LE(Error, Bound) << static_cast<double>(zr) << ", " << static_cast<double>(zi);
    }
    return Worst;
}

// The bound holds at every step tried, and it is needed: the worst steps are off by
// more than one rounding of their result, U ((|zr| + |zi|)^D + |C|), so a certificate
// that allowed for a single rounding per component (or none) would be unsound.
TEST(CertifiedTrap, StepErrorStaysWithinItsBound) {
    std::mt19937_64 Random(31);
    const long double Worst[] = {
        WorstErrorShare<TPower2>(Random, 2), WorstErrorShare<TPower3>(Random, 2),
        WorstErrorShare<TPower4>(Random, 2), WorstErrorShare<TPower5>(Random, 2)};
    const int Roundings[] = {TPower2::Roundings, TPower3::Roundings, TPower4::Roundings,
                             TPower5::Roundings};
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(testing::Message() << "power " << d + 2);
        EXPECT_GT(Worst[d], 1.5);
        EXPECT_LE(Worst[d], Roundings[d]);
    }
}

// Every point of every ball of a certified cycle, the boundary included, steps into
// the next ball (the last into the first).
template <class TPower>
void ExpectBallsInvariant(long double Cr, long double Ci, long double Limit) {
    const TJuliaTrap& Trap = JuliaTrap<TPower>(Cr, Ci, Limit);
    ASSERT_NE(Trap.Cycle, nullptr);
    const TTrapCycle& Cycle = *Trap.Cycle;
    std::mt19937_64 Random(7);
    std::uniform_real_distribution<long double> Angle(0, 6.283185307179586L);
    int Tried = 0;
    for (int j = 0; j < Cycle.Period; ++j) {
        const int Next = (j + 1) % Cycle.Period;
        for (int s = 0; s < 2000; ++s) {
            const long double A = Angle(Random),
                              Share = s % 2 == 0 ? 1 - 0x1p-40L : (s % 97) / 97.0L;
            long double zr = Cycle.Cr[j] + Cycle.R[j] * Share * std::cos(A);
            long double zi = Cycle.Ci[j] + Cycle.R[j] * Share * std::sin(A);
            const TQuad Dr0 = static_cast<TQuad>(zr) - static_cast<TQuad>(Cycle.Cr[j]);
            const TQuad Di0 = static_cast<TQuad>(zi) - static_cast<TQuad>(Cycle.Ci[j]);
            if (Dr0 * Dr0 + Di0 * Di0 >
                static_cast<TQuad>(Cycle.R[j]) * static_cast<TQuad>(Cycle.R[j]))
                continue; // rounded out of the ball
            ++Tried;
            TPower::Step(zr, zi, Cr, Ci);
            const TQuad Dr = static_cast<TQuad>(zr) - static_cast<TQuad>(Cycle.Cr[Next]);
            const TQuad Di = static_cast<TQuad>(zi) - static_cast<TQuad>(Cycle.Ci[Next]);
            const TQuad R = static_cast<TQuad>(Cycle.R[Next]);
            EXPECT_LE(Dr * Dr + Di * Di, R * R) << "ball " << j;
        }
    }
    EXPECT_GT(Tried, 1000 * Cycle.Period);
}

TEST(CertifiedTrap, BallsOfACycleCarryIntoEachOther) {
    // Fixed points deep inside and beside the cusp, the cycle of two, the rabbit's of three.
    ExpectBallsInvariant<TPower2>(0, 0.2L, 3);
    ExpectBallsInvariant<TPower2>(0.2499L, 0, 3);
    ExpectBallsInvariant<TPower2>(-1.1L, 0, 3);
    ExpectBallsInvariant<TPower2>(-0.122561L, 0.744862L, 3);
    EXPECT_EQ(JuliaTrap<TPower2>(-0.122561L, 0.744862L, 3).Cycle->Period, 3);
    ExpectBallsInvariant<TPower3>(-0.1L, 0.1L, 2);
    ExpectBallsInvariant<TPower4>(0.4L, 0.3L, 2);
    ExpectBallsInvariant<TPower5>(-0.5L, 0.2L, 2);
}

// The trap's own tests lean to the safe side: a state on the disk's edge is not taken,
// and the escape disk must hold the ball with room for the escape test's rounding.
// A trap shared by the points within Rho of a centre: every point of its disk, the edge
// included, steps back into it under the rounded step of every such point, the farthest
// included; and none is granted where a point within reach lies outside the cardioid.
TEST(CertifiedTrap, SharedTrapHoldsForEveryPointWithinItsReach) {
    struct TShared {
        long double X, Y, Rho;
    };
    // Deep inside, a block of the inside view's columns, towards the cusp and the neck.
    const TShared Holding[] = {
        {-0.1L, 0.1L, 0.05L}, {-0.25L, 0.1L, 0.016L}, {0.2L, 0.01L, 1e-3L}, {-0.7L, 0.05L, 1e-4L}};
    std::mt19937_64 Random(11);
    std::uniform_real_distribution<long double> Angle(0, 6.283185307179586L);
    for (const TShared& S : Holding) {
        const TTrapDisk Trap = Mandelbrot2SharedTrap(S.X, S.Y, S.Rho, 0, 0);
        ASSERT_TRUE(Trap.Exists()) << static_cast<double>(S.X);
        const long double R = std::sqrt(Trap.R2);
        const TQuad R2 = static_cast<TQuad>(Trap.R2);
        int Tried = 0;
        for (int s = 0; s < 4000; ++s) {
            const long double B = Angle(Random), Far = s % 2 == 0 ? 1 : (s % 89) / 89.0L;
            const long double Cr = S.X + S.Rho * Far * std::cos(B);
            const long double Ci = S.Y + S.Rho * Far * std::sin(B);
            const TQuad Cdr = static_cast<TQuad>(Cr) - static_cast<TQuad>(S.X);
            const TQuad Cdi = static_cast<TQuad>(Ci) - static_cast<TQuad>(S.Y);
            const TQuad Rho = static_cast<TQuad>(S.Rho);
            if (Cdr * Cdr + Cdi * Cdi > Rho * Rho) continue; // rounded out of reach
            const long double A = Angle(Random), Share = s % 3 == 0 ? 1 : (s % 97) / 97.0L;
            long double zr = Trap.Cr + R * Share * std::cos(A);
            long double zi = Trap.Ci + R * Share * std::sin(A);
            const TQuad Dr0 = static_cast<TQuad>(zr) - static_cast<TQuad>(Trap.Cr);
            const TQuad Di0 = static_cast<TQuad>(zi) - static_cast<TQuad>(Trap.Ci);
            if (Dr0 * Dr0 + Di0 * Di0 > R2) continue; // rounded out of the disk
            ++Tried;
            TPower2::Step(zr, zi, Cr, Ci);
            const TQuad Dr = static_cast<TQuad>(zr) - static_cast<TQuad>(Trap.Cr);
            const TQuad Di = static_cast<TQuad>(zi) - static_cast<TQuad>(Trap.Ci);
            // The certified ball's radius squared is R2 / (1 - 2^-50), rounded.
            EXPECT_LE(Dr * Dr + Di * Di, R2 * (1 + static_cast<TQuad>(0x1p-49L)));
        }
        EXPECT_GT(Tried, 1000);
    }
    // Reaching 1/4 + 0.01, beyond the cusp; -0.76, in the bulb, whose fixed point repels;
    // above the cardioid's top; and a reach so wide that no ball holds for all of it.
    const TShared Declined[] = {
        {0.2L, 0, 0.06L}, {-0.7L, 0, 0.06L}, {-0.1L, 0.6L, 0.1L}, {-0.1L, 0, 0.5L}};
    for (const TShared& S : Declined)
        EXPECT_FALSE(Mandelbrot2SharedTrap(S.X, S.Y, S.Rho, 0, 0).Exists())
            << static_cast<double>(S.X) << " " << static_cast<double>(S.Rho);
    // The disk of a single point (Rho = 0) is granted where the shared one is not.
    EXPECT_TRUE(Mandelbrot2SharedTrap(0.2L, 0, 0, 0, 0).Exists());
}

TEST(CertifiedTrap, TestsOfTheTrapLeanToTheSafeSide) {
    TTrapCycle Cycle;
    ASSERT_TRUE(CertifyTrapCycle<TPower2>(0, 0, 1, -0.1L, 0.1L, Cycle));
    const TTrapDisk Disk = TrapDiskOf(Cycle);
    EXPECT_FALSE(Disk.Holds(Cycle.Cr[0] + Cycle.R[0], Cycle.Ci[0]));
    EXPECT_TRUE(Disk.Holds(Cycle.Cr[0] + Cycle.R[0] * 0.999999L, Cycle.Ci[0]));
    EXPECT_FALSE(BallInside(0, 0, 1, 3, 0, 4)); // touches the limit
    EXPECT_TRUE(BallInside(0, 0, 1, 2.999999L, 0, 4));
    EXPECT_FALSE(BallInside(0, 0, 1, 1e3000L, 0, 4)); // declined without overflowing
    EXPECT_FALSE(TTrapDisk{}.Holds(0, 0));
}

// The trap's work raises no fault of its own, wherever the point lies, so a pixel's
// flags are those of its literal steps.
TEST(CertifiedTrap, RaisesNoFaultOfItsOwn) {
    SetRenderFpuMode();
    const long double Huge[] = {1e2000L, -1e2000L, 1e4000L, 0x1p16383L, 65, -4.0000001L};
    for (const long double H : Huge) {
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_FALSE(Mandelbrot2Trap(H, 0, 0, 0).Exists());
        EXPECT_FALSE(Mandelbrot2Trap(0, H, 0, 0).Exists());
        EXPECT_FALSE(Mandelbrot2Trap(-0.1L, 0, H, 0).Exists());
        const TJuliaTrap& T = JuliaTrap<TPower2>(H, 0, 3);
        EXPECT_EQ(T.Cycle, nullptr);
        EXPECT_FALSE(JuliaTrap<TPower2>(-0.1L, 0.1L, 3).Inside(H, 0));
        EXPECT_EQ(std::fetestexcept(FpuFaultFlags), 0) << static_cast<double>(H);
    }
    // Huge values in a routine fault exactly as the literal one does.
    for (const long double H : Huge) {
        for (const std::size_t f : {0u, 4u, 5u}) {
            std::feclearexcept(FE_ALL_EXCEPT);
            const long double A = Formulas[f](1000, -0.1L, 0.1L, H, 0);
            const int FlagsA = std::fetestexcept(FpuFaultFlags);
            std::feclearexcept(FE_ALL_EXCEPT);
            const long double B = Literal::Formulas[f](1000, -0.1L, 0.1L, H, 0);
            const int FlagsB = std::fetestexcept(FpuFaultFlags);
            EXPECT_EQ(FlagsA, FlagsB) << "formula " << f << " at " << static_cast<double>(H);
            if (FlagsB == 0) {
                EXPECT_TRUE(SameBits(A, B));
            }
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Rows through trapped and untrapped points, through the paired kernel and the plain
// columns, as the literal routine gives them.
TEST(CertifiedTrap, RowsMatchTheLiteralRoutine) {
    SetRenderFpuMode();
    static const TGrad Grad = BuiltInGradients()[1];
    struct TRow {
        TFormulaFunc Formula, Literal;
        std::uint32_t N;
        long double XMin, XMax, Y, X0, Y0;
        std::int32_t Width;
    };
    const TRow Rows[] = {
        {Mandelbrot2, Literal::Mandelbrot2, 300000, 0.2499999L, 0.2500001L, 1e-10L, 0, 0, 7},
        {Mandelbrot2, Literal::Mandelbrot2, 100000, -1.3L, 0.3L, 0.05L, 0, 0, 300},
        {Mandelbrot2, Literal::Mandelbrot2, 100000, -1.3L, 0.3L, 0.05L, 0.01L, 0, 60},
        // Blocks of columns that share a trap, and blocks across the cardioid's edge.
        {Mandelbrot2, Literal::Mandelbrot2, 100000, -0.5L, 0, 0.2L, 0, 0, 243},
        {Mandelbrot2, Literal::Mandelbrot2, 100000, -0.8L, 0.3L, 0.4L, 0, 0, 400},
        {Mandelbrot2, Literal::Mandelbrot2, 100000, 0.2L, 0.26L, 0.001L, 0, 0, 300},
        {Mandelbrot2, Literal::Mandelbrot2, 200000, -0.7502L, -0.7498L, 2e-5L, 0, 0, 9},
        // Through the bulb of three, whose traps the lanes find in their orbits.
        {Mandelbrot2, Literal::Mandelbrot2, 100000, -0.16L, -0.08L, 0.70L, 0, 0, 40},
        {Mandelbrot2, Literal::Mandelbrot2, 100000, -1.4L, -1.26L, 0.003L, 0, 0, 40},
        {Mandelbrot3, Literal::Mandelbrot3, 50000, -1, 1, 0.1L, 0, 0, 40},
        {Julia2, Literal::Julia2, 50000, -1.6L, 1.6L, 0.3L, -0.122561L, 0.744862L, 100},
        {Julia4, Literal::Julia4, 50000, -1.6L, 1.6L, 0.3L, 0.4L, 0.3L, 50},
    };
    for (const TRow& R : Rows) {
        TRowJob Job{R.Formula, R.N,  R.XMin, R.Y,   R.Width / (R.XMax - R.XMin),
                    1,         R.X0, R.Y0,   &Grad, R.Width};
        const TRowOut Want = LiteralRow(Job, 0, R.Literal, 0xDEADBEEFu);
        std::vector<long double> ColumnX;
        std::feclearexcept(FpuFaultFlags);
        const std::int32_t Mapped = MapColumns(Job, ColumnX);
        for (const std::int32_t Columns : {0, Mapped}) {
            TRowJob WithTable = Job;
            WithTable.ColumnX = Columns > 0 ? ColumnX.data() : nullptr;
            WithTable.ColumnsMapped = Columns;
            std::vector<std::uint32_t> Row(static_cast<std::size_t>(R.Width), 0xDEADBEEFu);
            EXPECT_EQ(RenderRow(WithTable, 0, Row.data()), Want.Stored);
            EXPECT_EQ(Row, Want.Pixels) << static_cast<double>(R.XMin) << " at " << Columns;
        }
    }
}

} // namespace
