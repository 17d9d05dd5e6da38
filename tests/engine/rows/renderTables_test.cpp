#include "engine/rows/renderTables.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "engine/formulas/formulas.h"
#include "engine/rows/renderRow.h"
#include "engine/rows/rowJob.h"
#include "platform/fpu.h"
#include "reference/literalFormulas.h"
#include "tests/support/literalRow.h"
#include "tests/support/sameBits.h"

namespace {

constexpr std::uint32_t Untouched = 0x12345678;

// The same fraction for every point: the only fault of a row is then its mapping's.
long double Flat(std::uint32_t, long double, long double, long double, long double) {
    return 0.25L;
}

// Row I the literal way: each pixel's x, y, routine and colour, then the flags.
TRowOut Literal(const TRowJob& J, std::uint32_t I) {
    return LiteralRow(J, I, J.Formula, Untouched);
}

TRowOut Rendered(const TRowJob& J, std::uint32_t I) {
    TRowOut Out{0, std::vector<std::uint32_t>(static_cast<std::size_t>(J.Width), Untouched), 0};
    Out.Stored = RenderRow(J, I, Out.Pixels.data());
    Out.Flags = std::fetestexcept(FpuFaultFlags);
    std::feclearexcept(FE_ALL_EXCEPT);
    return Out;
}

class RowTables : public testing::Test {
  protected:
    void SetUp() override { SetRenderFpuMode(); }
    void TearDown() override { ResetFpuState(); }
    const TGrad Grad = BuiltInGradients()[0];
};

struct TMappingCase {
    const char* Name;
    TFormulaFunc Formula;
    long double XMin, SX;
    std::int32_t FirstFault; // the first column whose mapping faults; Width: none
};

// j / 1e-4931 overflows from column 12 on; so does 1e4932 + j / 1e-4931 from column 2
// on, and 0 / 0 at column 0.
const TMappingCase MappingCases[] = {
    {"QuotientOverflows", Flat, 0, 1e-4931L, 12},
    {"SumOverflows", Flat, 1e4932L, 1e-4931L, 2},
    {"ZeroByZero", Flat, 0, 0, 0},
    {"NoFault", Mandelbrot3, -2, 5, 20},
    {"PairedNoFault", Mandelbrot2, -2, 5, 20},
};

TEST_F(RowTables, AFaultInTheColumnMappingEndsTheRowAtTheSamePixel) {
    for (const TMappingCase& C : MappingCases) {
        SCOPED_TRACE(C.Name);
        TRowJob J{C.Formula, 60, C.XMin, -1, C.SX, 10, 0, 0, &Grad, 20};
        std::feclearexcept(FE_ALL_EXCEPT);
        std::vector<long double> X;
        const std::int32_t Mapped = MapColumns(J, X);
        EXPECT_EQ(Mapped, C.FirstFault);
        EXPECT_EQ(std::fetestexcept(FpuFaultFlags) != 0, Mapped < J.Width);
        std::feclearexcept(FE_ALL_EXCEPT);
        const TColourTable Colours(Grad, J.Iterations, 100);
        TRowJob Fast = J;
        Fast.ColumnX = X.data();
        Fast.ColumnsMapped = Mapped;
        Fast.Colours = &Colours;
        for (std::uint32_t I : {0u, 7u, 19u}) {
            SCOPED_TRACE(I);
            const TRowOut Want = Literal(J, I);
            EXPECT_EQ(Want.Stored, C.FirstFault);
            const TRowOut Got = Rendered(Fast, I);
            EXPECT_EQ(Got.Stored, Want.Stored);
            EXPECT_EQ(Got.Pixels, Want.Pixels);
            EXPECT_EQ(Got.Flags, Want.Flags);
            for (std::int32_t j = 0; j < Mapped; ++j) {
                const long double Jj = j;
                EXPECT_TRUE(SameBits(X[static_cast<std::size_t>(j)], Jj / J.SX + J.XMin)) << j;
            }
        }
    }
}

// The row's y is mapped once per row: a fault there still ends the row at its first
// pixel, with the flags of the literal mapping: 0 / 0 in row 0 and I / 0 after it; and an
// overflow in every row but row 0, which maps to YMin itself.
TEST_F(RowTables, AFaultInTheRowMappingEndsTheRowAtItsFirstPixel) {
    struct TRowCase {
        const char* Name;
        TFormulaFunc Formula;
        long double YMin, SY;
    };
    const TRowCase Cases[] = {
        {"DividedByZero", Mandelbrot3, -1, 0},
        {"PairedDividedByZero", Mandelbrot2, -1, 0},
        {"Overflows", Flat, 1e4932L, 1e-4931L},
    };
    for (const TRowCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TRowJob J{C.Formula, 60, -2, C.YMin, 5, C.SY, 0, 0, &Grad, 20};
        for (std::uint32_t I : {0u, 3u, 19u}) {
            SCOPED_TRACE(I);
            const TRowOut Want = Literal(J, I);
            EXPECT_EQ(Want.Stored, C.SY == 0 || I > 0 ? 0 : J.Width);
            const TRowOut Got = Rendered(J, I);
            EXPECT_EQ(Got.Stored, Want.Stored);
            EXPECT_EQ(Got.Pixels, Want.Pixels);
            EXPECT_EQ(Got.Flags, Want.Flags);
        }
    }
}

// The fraction of step M as the routines give it.
long double FractionOf(std::uint32_t M, std::uint32_t N) {
    return M == N ? 1.0L : static_cast<long double>(M) / static_cast<long double>(N);
}

TEST_F(RowTables, EveryStepGetsTheSampledPixel) {
    for (const TGrad& G : BuiltInGradients()) {
        for (std::uint32_t N : {0u, 1u, 2u, 3u, 7u, 100u, 255u, 5000u}) {
            SCOPED_TRACE(N);
            const TColourTable Table(G, N, 10000);
            // Twice: the first time fills the table, the second reads it.
            for (int Pass = 0; Pass < 2; ++Pass) {
                for (std::uint32_t M = 0; M <= N; ++M) {
                    const long double t = FractionOf(M, N);
                    ASSERT_EQ(Table.PixelOfStep(M), GradPixel(G, t)) << M;
                    ASSERT_EQ(Table.Pixel(t), GradPixel(G, t)) << M;
                }
            }
            EXPECT_EQ(std::fetestexcept(FpuFaultFlags), 0);
        }
    }
}

TEST_F(RowTables, FractionsOfNoStepAreSampledAsThey) {
    const long double Max = std::numeric_limits<long double>::max();
    const long double Odd[] = {0.3L,
                               -0.0L,
                               -0.5L,
                               1.5L,
                               0.999L,
                               1e-4940L,
                               Max,
                               -Max,
                               std::numeric_limits<long double>::infinity(),
                               std::numeric_limits<long double>::quiet_NaN()};
    for (std::uint32_t N : {0u, 1u, 10u, 1000u}) {
        const TColourTable Table(Grad, N, 100);
        for (long double t : Odd) {
            EXPECT_EQ(Table.Pixel(t), GradPixel(Grad, t)) << N << " " << t;
            EXPECT_EQ(std::fetestexcept(FpuFaultFlags), 0) << N << " " << t;
        }
    }
}

TEST_F(RowTables, AHugeLimitKeepsABoundedTableThatStillGivesEveryStep) {
    const std::uint32_t N = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(TColourTable::Capacity(N, 1000), 4096u);
    EXPECT_EQ(TColourTable::Capacity(N, 3000000), std::size_t{1} << 20);
    EXPECT_EQ(TColourTable::Capacity(100, 3000000), 128u);
    EXPECT_EQ(TColourTable::Capacity(4095, 10), 4096u);
    const TColourTable Table(Grad, N, 1000);
    // Steps that share an entry, taken in turns, and steps near both ends.
    const std::uint32_t Steps[] = {0,     4096,  8192,      1, 4097,      N - 1, N, N - 4096,
                                   12345, 12345, N / 2 + 7, 0, N / 2 + 7, 4096,  N};
    for (int Pass = 0; Pass < 2; ++Pass) {
        for (std::uint32_t M : Steps) {
            const long double t = FractionOf(M, N);
            EXPECT_EQ(Table.PixelOfStep(M), GradPixel(Grad, t)) << M;
            EXPECT_EQ(Table.Pixel(t), GradPixel(Grad, t)) << M;
        }
    }
}

// The colour of a step is sampled from the gradient once per render, however many
// pixels escape at it. The table holds the render's gradient, which never changes during
// a render; here it does, after a first pass over the rows: a pixel of the second pass
// that shows the changed gradient is one whose step was sampled again.
TEST_F(RowTables, ARenderSamplesEachStepOnce) {
    const std::int32_t W = 40, H = 30;
    const std::uint32_t N = 100;
    for (TFormulaFunc Formula : {Mandelbrot2, Mandelbrot3}) {
        SCOPED_TRACE(Formula == Mandelbrot2 ? "paired" : "plain");
        TGrad Changing = CopyGrad(Grad);
        const TColourTable Colours(Changing, N, static_cast<std::size_t>(W) * H);
        TRowJob J{Formula, N, -2, -1.5L, W / 3.0L, H / 3.0L, 0, 0, &Changing, W};
        J.Colours = &Colours;
        auto Picture = [&J, H] {
            std::vector<std::uint32_t> Pixels;
            for (std::int32_t I = 0; I < H; ++I) {
                const TRowOut Row = Rendered(J, static_cast<std::uint32_t>(I));
                EXPECT_EQ(Row.Stored, J.Width);
                Pixels.insert(Pixels.end(), Row.Pixels.begin(), Row.Pixels.end());
            }
            return Pixels;
        };
        const std::vector<std::uint32_t> First = Picture();
        for (TColor& Colour : Changing.Colors)
            Colour ^= 0x00FFFFFF;
        const std::vector<std::uint32_t> Second = Picture();
        const auto SampledAgain = std::inner_product(
            First.begin(), First.end(), Second.begin(), std::size_t{0}, std::plus<>(),
            [](std::uint32_t A, std::uint32_t B) { return std::size_t{A != B}; });
        EXPECT_EQ(SampledAgain, 0u);
        // A table of its own over the changed gradient shows every change.
        const TColourTable Fresh(Changing, N, static_cast<std::size_t>(W) * H);
        J.Colours = &Fresh;
        EXPECT_NE(Picture(), First);
    }
}

TEST_F(RowTables, AStepSampledUnderARaisedFlagIsNotKept) {
    const TColourTable Table(Grad, 10, 100);
    std::feraiseexcept(FE_OVERFLOW);
    EXPECT_EQ(Table.PixelOfStep(3), GradPixel(Grad, FractionOf(3, 10)));
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(Table.PixelOfStep(3), GradPixel(Grad, FractionOf(3, 10)));
    EXPECT_EQ(std::fetestexcept(FpuFaultFlags), 0);
}

} // namespace
