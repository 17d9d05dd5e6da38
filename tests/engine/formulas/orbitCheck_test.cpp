#include "engine/formulas/orbitCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// An orbit of Size-part states: Pre states seen once, then a cycle of Length states
// entered at step Pre + 1 (the first step is 1). Its first repeat is at step
// Pre + Length + 1; no two parts of a state are equal, and no part of one state equals
// the same part of another unless the states are equal.
struct TOrbit {
    std::uint64_t Pre, Length;
    long double Part(std::uint64_t K, std::size_t Which) const {
        const std::uint64_t Index = K <= Pre ? K : Pre + 1 + (K - Pre - 1) % Length;
        return static_cast<long double>(Index) * (Which % 2 == 0 ? 1 : -1) + Which * 0.25L;
    }
};

// The step at which the check first says the orbit returns, looking up to step Last.
template <std::size_t... Parts>
std::optional<std::uint64_t> FirstReturn(const TOrbit& O, std::uint64_t Last,
                                         std::index_sequence<Parts...>) {
    TOrbitCheck<sizeof...(Parts)> Check;
    for (std::uint64_t K = 1; K <= Last; ++K) {
        if (Check.Returns(K, O.Part(K, Parts)...)) return K;
    }
    return std::nullopt;
}

// A cycle of length L entered by step M is found before step 4 * max(M, L,
// FirstKeptStep), and never before the orbit has returned: the steps an interior orbit
// takes stay within a few times its preperiod and period, whatever the limit.
TEST(OrbitCheck, FindsACycleSoonAfterTheOrbitReturns) {
    const TOrbit Orbits[] = {{0, 1},  {5, 7},     {63, 1},    {64, 1},        {65, 2},
                             {1000, 3}, {3, 1000}, {4000, 4000}, {100000, 17}};
    for (const TOrbit& O : Orbits) {
        SCOPED_TRACE(testing::Message() << "preperiod " << O.Pre << ", period " << O.Length);
        const std::uint64_t Bound = 4 * std::max({O.Pre + 1, O.Length, FirstKeptStep});
        for (const std::optional<std::uint64_t> Found :
             {FirstReturn(O, Bound, std::make_index_sequence<2>()),
              FirstReturn(O, Bound, std::make_index_sequence<4>())}) {
            ASSERT_TRUE(Found.has_value()) << "not found by step " << Bound;
            EXPECT_GT(*Found, O.Pre + O.Length);
            EXPECT_LT(*Found, Bound);
        }
    }
}

// An orbit that never returns is never said to, even where one part of its state
// repeats.
TEST(OrbitCheck, AnOrbitThatNeverReturnsIsNotCut) {
    constexpr std::uint64_t Steps = 300000;
    TOrbitCheck<2> Check;
    TOrbitCheck<4> Wide;
    for (std::uint64_t K = 1; K <= Steps; ++K) {
        const long double New = static_cast<long double>(K);
        ASSERT_FALSE(Check.Returns(K, 0.5L, New)) << K;
        ASSERT_FALSE(Wide.Returns(K, 0.5L, -0.5L, 2.0L, New)) << K;
    }
}

} // namespace
