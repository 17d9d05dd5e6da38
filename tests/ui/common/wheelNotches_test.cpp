#include "ui/common/wheelNotches.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TNotchCase {
    const char* Name;
    std::vector<int> Deltas;
    std::vector<int> Notches;
};

// Parts of a notch add up, whole notches go out at once, and a turn back cancels what
// has not yet made a notch.
TEST(WheelNotches, PartsAddUpToWholeNotches) {
    const std::vector<TNotchCase> Cases = {
        {"whole notches", {120, -240, 360}, {1, -2, 3}},
        {"a trackpad's parts", {40, 40, 40, 40}, {0, 0, 1, 0}},
        {"more than a notch", {200, 40}, {1, 1}},
        {"back before a notch", {60, -60, -60, -60}, {0, 0, 0, -1}},
        {"the rest keeps its sign", {-130, -110}, {-1, -1}},
    };
    for (const TNotchCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TWheelNotches Wheel;
        std::vector<int> Notches;
        for (int Delta : Case.Deltas)
            Notches.push_back(Wheel.Add(Delta));
        EXPECT_EQ(Notches, Case.Notches);
    }
}

} // namespace
