#include "view/viewMapping.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <vector>

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();

// Four columns of a picture of the x axis 0..4 (one unit per pixel), and the columns of
// it under each of four columns of another view's picture.
TEST(MapPixels, ColumnsUnderEachColumnOfTheNewView) {
    struct TCase {
        const char* Name;
        TAxis To;
        std::vector<int> Expected;
    };
    const TAxis From = {0, 4};
    const TCase Cases[] = {
        {"the same view", {0, 4}, {0, 1, 2, 3}},
        {"zoomed in on the left half", {0, 2}, {0, 0, 1, 1}},
        {"panned past the right edge", {2, 6}, {2, 3, -1, -1}},
        {"zoomed out", {-4, 8}, {-1, 0, 3, -1}},
        {"mirrored", {4, 0}, {3, 2, 1, 0}},
        {"an endless view", {-Inf, Inf}, {-1, -1, -1, -1}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TPixelMapping Mapping = MapPixels({From, {0, 1}}, {Case.To, {0, 1}}, 4, 1);
        EXPECT_EQ(Mapping.Columns, Case.Expected);
        EXPECT_EQ(Mapping.Rows, std::vector<int>{0});
    }
}

// A picture that cannot be related to any place shows nowhere in the new one.
TEST(MapPixels, UnrelatedPictureMapsNowhere) {
    for (const TAxis From : {TAxis{1, 1}, TAxis{-Inf, Inf}, TAxis{0, Inf}}) {
        SCOPED_TRACE(From.Max);
        const TPixelMapping Mapping = MapPixels({{0, 4}, From}, {{0, 4}, {0, 4}}, 4, 3);
        EXPECT_EQ(Mapping.Columns, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(Mapping.Rows, (std::vector<int>{-1, -1, -1}));
    }
}

// The overflow of views far apart is no fault of the user's: the flags stay as they were.
TEST(MapPixels, LeavesTheFloatingPointFlagsAlone) {
    const long double Huge = std::numeric_limits<long double>::max();
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    const TPixelMapping Mapping = MapPixels({{-Huge, Huge}, {0, 1}}, {{0, 1}, {0, 1}}, 2, 1);
    EXPECT_EQ(Mapping.Columns, (std::vector<int>{-1, -1}));
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace
