#include "engine/rows/gradient.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

#include "platform/fpu.h"

namespace {

// The pixel layout holds the same channels as a canvas colour in the opposite order.
std::uint32_t PixelOf(TColor Color) {
    return ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF) | 0xFF000000u;
}

const TGrad BuiltIn0 = BuiltInGradients()[0];
const TGrad BuiltIn1 = BuiltInGradients()[1];
// Red 0 -> 1, green 1 -> 2, blue 2 -> 3: each midpoint is a half that rounds to even.
const TGrad Halves = {{0.0L, 1.0L}, {0x020100, 0x030201}};

struct TSample {
    const char* Name;
    const TGrad* Grad;
    long double T;
    TColor Expected;
};

void PrintTo(const TSample& S, std::ostream* Out) {
    *Out << S.Name;
}

class SampleCase : public testing::TestWithParam<TSample> {};

TEST_P(SampleCase, BothSamplersGiveTheColour) {
    const TSample& S = GetParam();
    EXPECT_EQ(GradColor(*S.Grad, S.T), S.Expected);
    EXPECT_EQ(GradPixel(*S.Grad, S.T), PixelOf(S.Expected));
}

const TSample Samples[] = {
    {"InnerStopEndsItsSegment", &BuiltIn0, 0.5L, 0x0000FF},
    {"QuarterRoundsHalfUpToEven", &BuiltIn0, 0.25L, 0x000080},
    {"GreyMidpointRoundsToEven", &BuiltIn1, 0.5L, 0x808080},
    {"YellowAt099", &BuiltIn0, 0.99L, 0x00FFFF},
    {"BlackAtOne", &BuiltIn0, 1.0L, 0x000000},
    {"BlackAtZero", &BuiltIn0, 0.0L, 0x000000},
    {"WhiteAtOne", &BuiltIn1, 1.0L, 0xFFFFFF},
    {"HalvesRoundToEvenNotUp", &Halves, 0.5L, 0x020200},
    {"NearlyHalfRoundsDown", &BuiltIn1, 0.498L, 0x7F7F7F},
    {"TopBandFallsBackToBlack", &BuiltIn0, 0.9925L, 0x00BFBF},
};

INSTANTIATE_TEST_SUITE_P(Table, SampleCase, testing::ValuesIn(Samples),
                         [](const testing::TestParamInfo<TSample>& I) { return I.param.Name; });

TEST(Gradient, SamplersAgreeAcrossTheAxis) {
    for (const TGrad* G : {&BuiltIn0, &BuiltIn1, &Halves}) {
        for (int a = 0; a <= 1000; ++a) {
            const long double t = a * (1.0L / 1000);
            SCOPED_TRACE(a);
            EXPECT_EQ(GradPixel(*G, t), PixelOf(GradColor(*G, t)));
        }
    }
}

// The sampler read literally: first segment that holds t, k, per channel
// a * (1 - k) + b * k rounded with nearbyint.
TColor LiteralGradColor(const TGrad& G, long double t) {
    for (std::size_t i = 0; i + 1 < G.Positions.size(); ++i) {
        if (G.Positions[i] <= t && t <= G.Positions[i + 1]) {
            const long double k = (t - G.Positions[i]) / (G.Positions[i + 1] - G.Positions[i]);
            TColor Color = 0;
            for (int Shift : {0, 8, 16}) {
                const long double a = (G.Colors[i] >> Shift) & 0xFF;
                const long double b = (G.Colors[i + 1] >> Shift) & 0xFF;
                const long double v = std::nearbyint(a * (1 - k) + b * k);
                Color |= (static_cast<TColor>(v) & 0xFF) << Shift;
            }
            return Color;
        }
    }
    return 0;
}

TEST(Gradient, MatchesTheLiteralSamplerAcrossTheAxis) {
    const TGrad Odd = {{0.0L, 0.1L, 0.3L, 0.7L, 1.0L},
                       {0x10FF00, 0x0180FE, 0xFF0001, 0x7F7F80, 0x000000}};
    for (const TGrad* G : {&BuiltIn0, &BuiltIn1, &Halves, &Odd}) {
        for (int a = 0; a <= 4096; ++a) {
            const long double t = a * (1.0L / 4096);
            SCOPED_TRACE(a);
            ASSERT_EQ(GradColor(*G, t), LiteralGradColor(*G, t));
        }
    }
}

TEST(Gradient, BuiltInGradientsHoldTheirStops) {
    const std::vector<TGrad> G = BuiltInGradients();
    ASSERT_EQ(G.size(), 2u);
    EXPECT_EQ(G[0].Positions, (std::vector<long double>{0.0L, 0.5L, 0.99L, 1.0L}));
    EXPECT_EQ(G[0].Colors, (std::vector<TColor>{0x000000, 0x0000FF, 0x00FFFF, 0x000000}));
    EXPECT_EQ(G[1].Positions, (std::vector<long double>{0.0L, 1.0L}));
    EXPECT_EQ(G[1].Colors, (std::vector<TColor>{0x000000, 0xFFFFFF}));
    // 0.99 is the nearest 80-bit value: significand FD70A3D70A3D70A4, exponent 3FFE.
    const unsigned char Expected[10] = {0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xFD, 0xFE, 0x3F};
    EXPECT_EQ(std::memcmp(&G[0].Positions[2], Expected, 10), 0);
}

TEST(Gradient, CopyIsIndependent) {
    TGrad Source = BuiltInGradients()[0];
    TGrad Copy = CopyGrad(Source);
    ASSERT_EQ(Copy.Positions.size(), Source.Positions.size());
    EXPECT_EQ(std::memcmp(Copy.Positions.data(), Source.Positions.data(),
                          Source.Positions.size() * sizeof(long double)),
              0);
    EXPECT_EQ(Copy.Colors, Source.Colors);
    EXPECT_NE(Copy.Positions.data(), Source.Positions.data());

    Copy.Positions[1] = 0.25L;
    Copy.Colors[2] = 0x123456;
    EXPECT_EQ(Source.Positions[1], 0.5L);
    EXPECT_EQ(Source.Colors[2], 0x00FFFFu);

    Source.Positions[2] = 0.75L;
    Source.Colors[1] = 0xABCDEF;
    EXPECT_EQ(Copy.Positions[2], 0.99L);
    EXPECT_EQ(Copy.Colors[1], 0x0000FFu);
}

// The render ends at the first fault flag, so even calls outside the precondition must
// give a colour without raising one.
struct TOutside {
    const char* Name;
    TGrad Grad;
    long double T;
};

void PrintTo(const TOutside& O, std::ostream* Out) {
    *Out << O.Name;
}

class OutsideCase : public testing::TestWithParam<TOutside> {};

TEST_P(OutsideCase, GivesAColourAndRaisesNoFault) {
    const TOutside& O = GetParam();
    std::feclearexcept(FE_ALL_EXCEPT);
    const TColor Color = GradColor(O.Grad, O.T);
    const std::uint32_t Pixel = GradPixel(O.Grad, O.T);
    EXPECT_EQ(std::fetestexcept(FpuFaultFlags), 0);
    EXPECT_EQ(Pixel, PixelOf(Color));
}

const long double Inf = std::numeric_limits<long double>::infinity();
const long double NaN = std::numeric_limits<long double>::quiet_NaN();
const long double Max = std::numeric_limits<long double>::max();

const TOutside Outside[] = {
    {"BelowTheAxis", BuiltInGradients()[0], -0.5L},
    {"AboveTheAxis", BuiltInGradients()[0], 1.5L},
    {"NaN", BuiltInGradients()[0], NaN},
    {"PlusInfinity", BuiltInGradients()[1], Inf},
    {"MinusInfinity", BuiltInGradients()[1], -Inf},
    {"OneStop", {{0.0L}, {0x123456}}, 0.5L},
    {"NoStops", {{}, {}}, 0.5L},
    {"ZeroWidthFirstSegment", {{0.0L, 0.0L, 1.0L}, {0x0000FF, 0x00FF00, 0xFF0000}}, 0.0L},
    {"NaNPosition", {{0.0L, NaN, 1.0L}, {0x0000FF, 0x00FF00, 0xFF0000}}, 0.5L},
    {"HugeSpan", {{-Max, Max}, {0x0000FF, 0x00FF00}}, 0.0L},
    {"InfiniteSpan", {{-Inf, Inf}, {0x0000FF, 0x00FF00}}, 0.0L},
};

INSTANTIATE_TEST_SUITE_P(Table, OutsideCase, testing::ValuesIn(Outside),
                         [](const testing::TestParamInfo<TOutside>& I) { return I.param.Name; });

// A NaN lies in no segment: both samplers give the first stop's colour, on a gradient
// whose two ends differ so that the last stop's would show.
TEST(Gradient, NaNGivesTheFirstStopsColour) {
    const TGrad G = {{0.0L, 0.5L, 1.0L}, {0x0000FF, 0x00FF00, 0xFF0000}};
    for (const long double T : {NaN, -NaN}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(GradColor(G, T), 0x0000FFu);
        EXPECT_EQ(GradPixel(G, T), PixelOf(0x0000FF));
        EXPECT_EQ(std::fetestexcept(FpuFaultFlags), 0);
    }
}

TEST(Gradient, ZeroWidthSegmentGivesOneOfItsStops) {
    const TGrad G = {{0.0L, 0.0L, 1.0L}, {0x0000FF, 0x00FF00, 0xFF0000}};
    const TColor Color = GradColor(G, 0.0L);
    EXPECT_TRUE(Color == 0x0000FF || Color == 0x00FF00) << std::hex << Color;
}

} // namespace

// A strip's sweep gives each column the colour GradColor gives it, whatever the stops:
// thousands of them, equal neighbours, positions that fall or are not numbers, t
// values before, inside and after the axis, repeated, or not a number.
TEST(Gradient, SweepGivesTheColoursOfGradColor) {
    const long double NaN = std::numeric_limits<long double>::quiet_NaN();
    TGrad Many;
    for (int I = 0; I <= 3000; ++I) {
        Many.Positions.push_back(static_cast<long double>(I) / 3000);
        Many.Colors.push_back(static_cast<TColor>(I * 2654435761u) & 0xFFFFFF);
    }
    const struct {
        const char* Name;
        TGrad Grad;
    } Cases[] = {
        {"built-in 0", BuiltIn0},
        {"built-in 1", BuiltIn1},
        {"3001 stops", Many},
        {"equal neighbours", {{0, 0.25L, 0.25L, 0.25L, 1}, {0x10, 0x20, 0x30, 0x40, 0x50}}},
        {"falling positions", {{0, 0.75L, 0.25L, 1}, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}}},
        {"a position not a number", {{0, NaN, 1}, {0x0000FF, 0x00FF00, 0xFF0000}}},
        {"one stop", {{0.5L}, {0x123456}}},
        {"no stop", {{}, {}}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TGradSweep Sweep(Case.Grad);
        const long double Ts[] = {-0.5L, 0, 0, 0.1L, 0.25L, 0.25L, NaN, 0.3L};
        for (long double T : Ts)
            EXPECT_EQ(Sweep.Color(T), GradColor(Case.Grad, T)) << static_cast<double>(T);
        for (int X = 0; X <= 1000; ++X) {
            const long double T = 0.3L + X * (0.8L / 1000);
            ASSERT_EQ(Sweep.Color(T), GradColor(Case.Grad, T)) << X;
        }
    }
}
