#include "view/slideshow.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace {

constexpr TView FullView = {{-2.0L, 2.0L}, {-2.0L, 2.0L}};

void ExpectView(const TView& Actual, const TView& Expected) {
    EXPECT_EQ(Actual.X.Min, Expected.X.Min);
    EXPECT_EQ(Actual.X.Max, Expected.X.Max);
    EXPECT_EQ(Actual.Y.Min, Expected.Y.Min);
    EXPECT_EQ(Actual.Y.Max, Expected.Y.Max);
}

// Counted as unsigned: a count that went negative starts a new sequence too.
TEST(Slideshow, SequenceEndsAfterItsLastSlide) {
    struct TCase {
        std::int32_t Frame;
        bool NewSequence;
    };
    for (const TCase& Case :
         {TCase{0, false}, TCase{SlidesPerSequence - 1, false}, TCase{SlidesPerSequence, true},
          TCase{NewSequenceFrame, true}, TCase{-1, true}, TCase{INT32_MIN, true}}) {
        SCOPED_TRACE(Case.Frame);
        EXPECT_EQ(StartsNewSequence(Case.Frame), Case.NewSequence);
    }
}

TEST(NextSlideView, KeepsTheOrderOfOperations) {
    struct TCase {
        TView View;
        TPixelPlace Place;
        std::int32_t W, H;
        TView Expected;
    };
    const TCase Cases[] = {
        // Both new edges start from the old near edge (6 would be the new one's).
        {{{0, 6}, {0, 6}}, {3, 3}, 6, 6, {{2, 4}, {2, 4}}},
        {{{-6, 6}, {-6, 6}}, {0, 0}, 12, 3, {{-8, -4}, {-8, -4}}},
        {{{-6, 6}, {-6, 6}}, {11, 2}, 12, 3, {{3, 7}, {0, 4}}},
        // The full view at the design size, rounded step by step in the written order.
        {FullView,
         {100, 50},
         295,
         231,
         {{-0xa.7c6259ac1ced32bp-3L, 0xb.92143fa36f5e04p-9L},
          {-0xe.682c5439a0b150fp-3L, -0xe.f606a63bd81a98cp-5L}}},
        {FullView,
         {147, 115},
         295,
         231,
         {{-0xa.c66fa81032e926p-4L, 0xa.8ee5ad45226c2f8p-4L},
          {-0xa.ce213f2b3884fccp-4L, 0xa.8734162a1cd058cp-4L}}},
        {FullView,
         {294, 230},
         295,
         231,
         {{0xa.8ee5ad45226c2f6p-3L, 0xa.9cc82bf7e68b6d1p-2L},
          {0xa.8734162a1cd058ap-3L, 0xa.98ef606a63bd81bp-2L}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Place.X << ", " << Case.Place.Y);
        ExpectView(NextSlideView(Case.View, Case.Place, Case.W, Case.H), Case.Expected);
    }
}

struct TDraw {
    std::uint32_t Below;
    std::uint32_t Value;
};

TEST(ChooseBrightPixel, SearchesSmallPictures) {
    // 3 x 2 pictures, given bottom-up: values 0..2 are the bottom row (picture row 1).
    constexpr std::uint32_t Dark = 0xFF000000;    // the fourth byte counts for nothing
    constexpr std::uint32_t Grey180 = 0x00B4B4B4; // every component exactly 180
    struct TCase {
        const char* Name;
        std::array<std::uint32_t, 6> Bits;
        std::deque<std::uint32_t> Script;
        std::optional<TPixelPlace> Expected;
        std::size_t DrawCount;
        std::uint32_t ScanBelow; // the scan's draw is below the count of bright pixels
    };
    const TCase Cases[] = {
        {"red 181 at the first draw",
         {Dark, Dark, Dark, Dark, 0x00B50000, Dark},
         {1, 0},
         TPixelPlace{1, 0},
         2,
         0},
        {"green 181",
         {Dark, Dark, Dark, 0x0000B500, Dark, Dark},
         {1, 0, 0, 0},
         TPixelPlace{0, 0},
         4,
         0},
        {"blue 181, bottom-left is buffer value 0",
         {0x000000B5, Dark, Dark, Dark, Dark, Dark},
         {0, 0, 0, 1},
         TPixelPlace{0, 1},
         4,
         0},
        {"180 is never enough, the scan finds the 181",
         {Dark, Dark, 0x0000B500, Grey180, Grey180, Grey180},
         {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0},
         TPixelPlace{2, 1},
         13,
         1},
        {"the scan draws among the bright pixels in reading order",
         {Dark, Dark, 0x00FFFFFF, 0x00FFFFFF, Dark, Dark},
         {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
         TPixelPlace{2, 1},
         13,
         2},
        {"a dark picture ends the search",
         {Grey180, Grey180, Grey180, Dark, Dark, Dark},
         {},
         std::nullopt,
         12,
         0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::deque<std::uint32_t> Script = Case.Script;
        std::vector<TDraw> Draws;
        // The script's values, then 0; every draw is checked to be in range.
        auto RandomBelow = [&](std::uint32_t Below) {
            std::uint32_t Value = 0;
            if (!Script.empty()) {
                Value = Script.front();
                Script.pop_front();
            }
            EXPECT_LT(Value, Below);
            Draws.push_back({Below, Value});
            return Value;
        };
        EXPECT_EQ(ChooseBrightPixel(Case.Bits.data(), 3, 2, RandomBelow), Case.Expected);
        EXPECT_EQ(Draws.size(), Case.DrawCount);
        if (Case.ScanBelow != 0) {
            EXPECT_EQ(Draws.back().Below, Case.ScanBelow);
        }
    }
    int Calls = 0;
    const TRandomBelow Counted = [&](std::uint32_t) { return static_cast<std::uint32_t>(Calls++); };
    EXPECT_EQ(ChooseBrightPixel(nullptr, 0, 0, Counted), std::nullopt);
    EXPECT_EQ(Calls, 0);
}

} // namespace
