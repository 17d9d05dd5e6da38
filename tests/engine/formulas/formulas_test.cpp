#include "engine/formulas/formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>

#include "reference/literalFormulas.h"
#include "tests/support/latePoint.h"
#include "tests/support/sameBits.h"

namespace {

long double Quotient(std::uint32_t A, std::uint32_t B) {
    return static_cast<long double>(A) / static_cast<long double>(B);
}

struct TCase {
    const char* Name;
    int Formula;
    std::uint32_t N;
    long double X, Y, X0, Y0;
    long double Expected;
};

void PrintTo(const TCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class FormulaCase : public testing::TestWithParam<TCase> {};

TEST_P(FormulaCase, GivesTheEscapeFraction) {
    const TCase& C = GetParam();
    const long double Got =
        Formulas[static_cast<std::size_t>(C.Formula)](C.N, C.X, C.Y, C.X0, C.Y0);
    EXPECT_TRUE(SameBits(Got, C.Expected)) << static_cast<double>(Got);
}

// Points whose orbits are short enough to follow by hand, and points that sit exactly
// on a limit (the tests are strict).
const TCase Cases[] = {
    {"Mandelbrot2_1_0_escapesAtThirdStep", 0, 100, 1, 0, 0, 0, Quotient(2, 100)},
    {"Mandelbrot2_4_0_onLimitWithOneStep", 0, 1, 4, 0, 0, 0, 1.0L},
    {"Mandelbrot2_4_0_escapesAtSecondStep", 0, 100, 4, 0, 0, 0, Quotient(1, 100)},
    {"Mandelbrot2_origin_neverEscapes", 0, 1000, 0, 0, 0, 0, 1.0L},
    {"Mandelbrot2_measuresFromTheConstant", 0, 1, -20, 0, 5, 0, 1.0L},
    {"Mandelbrot2_rootRoundsOntoTheLimit", 0, 1, 4, 0x1.8p-30L, 0, 0, 1.0L},
    {"Mandelbrot3_3_0_escapesAtOnce", 1, 100, 3, 0, 0, 0, 0.0L},
    {"Mandelbrot3_2_0_onLimit", 1, 1, 2, 0, 0, 0, 1.0L},
    {"Mandelbrot4_2_0_onLimit", 2, 1, 2, 0, 0, 0, 1.0L},
    {"Mandelbrot4_0_3_escapesAtOnce", 2, 7, 0, 3, 0, 0, 0.0L},
    {"Mandelbrot5_2_0_onLimitThenEscapes", 3, 3, 2, 0, 0, 0, Quotient(1, 3)},
    {"Julia2_measuresFromThePoint", 4, 1, 1, 0, 3, 0, 1.0L},
    {"Julia2_beyondThree", 4, 5, 0, 0, 3.5L, 0, 0.0L},
    {"Julia3_onLimit", 5, 1, 0, 0, 2, 0, 1.0L},
    {"Julia3_measuresFromTheOrigin", 5, 1, 1, 0, 2, 0, 0.0L},
    {"Julia4_fromOrigin", 6, 4, 0, 0, 0, 2.5L, 0.0L},
    {"Julia5_fromOrigin", 7, 4, 0, 0, -2.25L, 0, 0.0L},
    {"BarnsleyMandelbrot1_2_0_neverEscapes", 8, 100, 2, 0, 0, 0, 1.0L},
    {"BarnsleyMandelbrot1_3_0_escapes", 8, 100, 3, 0, 0, 0, 0.0L},
    {"BarnsleyMandelbrot4_zeroUnshiftedYToRealPart", 9, 2, 0, 1.5L, 0, 0, 1.0L},
    {"BarnsleyMandelbrot4_xAloneStaysBelow", 9, 1, 2, 0, 0, 0, 1.0L},
    {"BarnsleyJulia1_onLimit", 10, 1, 0, 0, 2, 0, 1.0L},
    {"BarnsleyJulia1_escapes", 10, 1, 0, 0, 3, 0, 0.0L},
    {"BarnsleyJulia2_branchOnOldZ", 11, 1, 0.5L, 0, 0, -3, 0.0L},
    {"BarnsleyJulia3_nonPositiveAddsConstantTimesZr", 12, 2, 0, 0, 2, 2.5L, Quotient(1, 2)},
    {"BarnsleyJulia3_positiveBranch", 12, 3, 1, 1, 0, 0, 0.0L},
    {"Spider_origin", 13, 50, 0, 0, 0, 0, 1.0L},
    {"Spider_far", 13, 50, 9, 0, 0, 0, 0.0L},
};

INSTANTIATE_TEST_SUITE_P(Table, FormulaCase, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& I) { return I.param.Name; });

TEST(Formulas, ZeroIterationsGiveOneWithoutIterating) {
    // A point that would overflow at the first step proves no step is taken.
    const long double Huge = std::numeric_limits<long double>::max();
    for (std::size_t f = 0; f < Formulas.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(SameBits(Formulas[f](0, Huge, Huge, Huge, Huge), 1.0L));
    }
}

TEST(Formulas, SpiderIgnoresTheConstant) {
    for (long double X : {-1.5L, -0.3L, 0.2L, 0.7L}) {
        SCOPED_TRACE(static_cast<double>(X));
        const long double Plain = Spider(200, X, 0.4L, 0, 0);
        EXPECT_TRUE(SameBits(Spider(200, X, 0.4L, 0.9L, -3), Plain));
    }
}

TEST(Formulas, IterationLimitIsUnsigned) {
    const std::uint32_t N = std::numeric_limits<std::uint32_t>::max();
    EXPECT_TRUE(SameBits(Mandelbrot2(N, 1, 0, 0, 0), Quotient(2, N)));
}

// The engine's routines must equal the literal ones bit for bit everywhere, so they
// are compared over grids that cross each escape radius, with and without a constant.
TEST(Formulas, MatchTheLiteralRoutinesBitForBit) {
    const long double Constants[][2] = {{0, 0}, {0.2L, 0.6L}, {-0.9L, 0.9L}, {1, 0.6L}};
    for (std::size_t f = 0; f < Formulas.size(); ++f) {
        for (const auto& C : Constants) {
            int Mismatches = 0;
            for (int i = 0; i <= 60; ++i) {
                for (int j = 0; j <= 60; ++j) {
                    const long double X = -3 + j * 0.1L, Y = -3 + i * 0.1L;
                    const long double A = Formulas[f](300, X, Y, C[0], C[1]);
                    const long double B = Literal::Formulas[f](300, X, Y, C[0], C[1]);
                    if (!SameBits(A, B)) ++Mismatches;
                }
            }
            EXPECT_EQ(Mismatches, 0) << "formula " << f << " constant " << static_cast<double>(C[0])
                                     << ", " << static_cast<double>(C[1]);
        }
    }
}

// The point of the table case Mandelbrot2_rootRoundsOntoTheLimit: its squared distance
// lies above 16, yet its root rounds to exactly 4 and so must not escape.
TEST(Formulas, RootRoundingCaseReallyRoundsOntoTheLimit) {
    const long double Y = 0x1.8p-30L;
    const long double D = 4.0L * 4.0L + Y * Y;
    EXPECT_GT(D, 16.0L);
    EXPECT_TRUE(SameBits(std::sqrt(D), 4.0L));
}

// Each entry of the catalogue is a formula of its own: a line copied for a new formula
// and left half changed would show here.
TEST(Formulas, CatalogueEntriesAreDistinct) {
    for (std::size_t f = 0; f < FormulaCount; ++f) {
        for (std::size_t g = 0; g < f; ++g) {
            SCOPED_TRACE(testing::Message() << "entries " << g << " and " << f);
            EXPECT_NE(FormulaCatalogue[f].Routine, FormulaCatalogue[g].Routine);
            EXPECT_NE(Literal::Formulas[f], Literal::Formulas[g]);
            EXPECT_STRNE(FormulaCatalogue[f].Caption, FormulaCatalogue[g].Caption);
        }
    }
}

// At high limits the cycle check ends most interior points early; the results must stay
// those of the literal routines: interior points that settle into a cycle at once or
// after a long transient, and points that escape late after staying close to a cycle.
// Each formula runs at a constant whose set has an interior in the view.
TEST(Formulas, CycleCheckKeepsTheLiteralResultsAtHighLimits) {
    const long double WithInterior[][2] = {
        {0, 0},       {0, 0}, {0, 0}, {0, 0},    {-0.1L, 0.1L}, {-0.1L, 0.1L}, {-0.1L, 0.1L},
        {0.4L, 0.3L}, {0, 0}, {0, 0}, {1, 0.2L}, {0.8L, 0.3L},  {0.8L, 0.3L},  {0, 0}};
    static_assert(std::size(WithInterior) == FormulaCount, "a constant for each formula");
    for (std::size_t f = 0; f < Formulas.size(); ++f) {
        int Mismatches = 0, Inside = 0;
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 20; ++j) {
                const long double X = -2 + j * 0.2L, Y = -2 + i * 0.2L;
                const long double A =
                    Formulas[f](3000, X, Y, WithInterior[f][0], WithInterior[f][1]);
                const long double B =
                    Literal::Formulas[f](3000, X, Y, WithInterior[f][0], WithInterior[f][1]);
                if (!SameBits(A, B)) ++Mismatches;
                if (B == 1) ++Inside;
            }
        }
        EXPECT_EQ(Mismatches, 0) << "formula " << f;
        EXPECT_GT(Inside, 0) << "formula " << f << " has no interior point in the view";
    }
}

// Orbits that take thousands of steps before they either repeat exactly or escape.
const TLatePoint LatePoints[] = {
    // Just inside the cusp the orbit creeps to its fixed point; just outside, past it.
    {"Mandelbrot2InsideTheCusp", 0, 200000, 0.2499L, 0, 0, 0},
    {"Mandelbrot2OutsideTheCusp", 0, 200000, 0.25001L, 0, 0, 0},
    // In the neck the orbit stays close to a cycle of two, then escapes.
    {"Mandelbrot2InTheNeck", 0, 200000, -0.75L, 1e-4L, 0, 0},
    {"Mandelbrot2BesideTheNeck", 0, 200000, -0.7501L, 0, 0, 0},
    {"Mandelbrot2WithAConstant", 0, 100000, 0.2L, 0.1L, 0.05L, -0.02L},
    {"Mandelbrot3NearItsBoundary", 1, 100000, 0.385L, 0.0L, 0, 0},
    {"Julia2NearItsBoundary", 4, 100000, 0.25L, 0.1L, 0.25L, 0},
    {"Julia3", 5, 100000, 0.1L, 0.2L, 0.4L, 0.7L},
    {"BarnsleyMandelbrot1", 8, 100000, 0.5L, 0.3L, 0, 0},
    {"BarnsleyJulia1", 10, 100000, 0.1L, 0.1L, 0.6L, 0.6L},
    {"SpiderInside", 13, 100000, -0.1L, 0.1L, 0, 0},
    {"SpiderNearItsBoundary", 13, 100000, 0.2L, 0.05L, 0, 0},
};

class LatePoint : public testing::TestWithParam<TLatePoint> {};

TEST_P(LatePoint, GivesTheLiteralResult) {
    EXPECT_TRUE(GivesTheLiteralResult(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Table, LatePoint, testing::ValuesIn(LatePoints), LatePointName);

} // namespace
