#include "engine/formulas/formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "reference/literalFormulas.h"

namespace {

bool SameBits(long double A, long double B) {
    return std::memcmp(&A, &B, 10) == 0;
}

// The power formulas, Mandelbrot and Julia of powers 2 to 5 (their places in the
// formula table), each with a constant whose set holds the origin.
struct TPowerFormula {
    std::size_t Index;
    long double X0, Y0;
};

const TPowerFormula PowerFormulas[] = {
    {0, 0, 0},          {1, 0, 0},       {2, 0, 0},        {3, 0, 0},
    {4, -0.12L, 0.75L}, {5, 0.1L, 0.3L}, {6, 0.2L, -0.4L}, {7, -0.5L, 0.2L},
};

constexpr std::uint32_t Limit = 5000;

// Near the boundary of a set an orbit stays bounded for many steps while it amplifies
// every difference: one ulp of a product rounded the other way changes the step at
// which the point escapes. So each formula is compared with its literal form at points
// found by bisection, to the last bit, on rays from the origin (inside) to radius 2
// (outside), and at their neighbours a few ulps away, with a high limit.
TEST(PowerFormulas, MatchTheLiteralRoutinesOnTheBoundary) {
    constexpr int Rays = 12;
    for (const TPowerFormula& F : PowerFormulas) {
        const TFormulaFunc Engine = Formulas[F.Index];
        const TFormulaFunc Literal = Literal::Formulas[F.Index];
        int Mismatches = 0, Compared = 0, Long = 0;
        for (int Ray = 0; Ray < Rays; ++Ray) {
            const long double Angle = 2 * std::numbers::pi_v<long double> * (Ray + 0.37L) / Rays;
            const long double Cos = std::cos(Angle), Sin = std::sin(Angle);
            long double Inside = 0, Outside = 2;
            for (int Step = 0; Step < 64; ++Step) {
                const long double Middle = (Inside + Outside) / 2;
                if (Literal(Limit, Middle * Cos, Middle * Sin, F.X0, F.Y0) == 1.0L)
                    Inside = Middle;
                else
                    Outside = Middle;
            }
            // The point just outside and its neighbours, ulp by ulp along x.
            long double X = Outside * Cos;
            const long double Y = Outside * Sin;
            for (int k = 0; k < 4; ++k)
                X = std::nextafter(X, -X);
            for (int k = 0; k < 9; ++k, X = std::nextafter(X, 2 * X)) {
                const long double Want = Literal(Limit, X, Y, F.X0, F.Y0);
                if (Want * Limit > 100) ++Long;
                if (!SameBits(Engine(Limit, X, Y, F.X0, F.Y0), Want)) ++Mismatches;
                ++Compared;
            }
        }
        EXPECT_EQ(Mismatches, 0) << "formula " << F.Index << " over " << Compared << " points";
        // The points really lie on the boundary: many orbits run long before they escape.
        EXPECT_GT(Long, Compared / 5) << "formula " << F.Index;
    }
}

} // namespace
