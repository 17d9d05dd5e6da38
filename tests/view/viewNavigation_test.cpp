#include "view/viewNavigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fpu.h"
#include "tests/support/faultOf.h"

namespace {

struct ExtentCase {
    std::int32_t Width;
    std::int32_t Height;
    std::int32_t Extent;
    long double Expected;
};

// Halves go to the even neighbour, on both sides of the anchor.
TEST(ViewNavigation, ProportionalExtentRoundsHalfToEven) {
    const std::vector<ExtentCase> Cases = {
        {486, 435, 100, 90}, {486, 435, -60, -54}, {400, 200, 5, 2},   {400, 200, 3, 2},
        {400, 200, 7, 4},    {400, 200, 1, 0},     {400, 200, -5, -2}, {400, 200, -3, -2},
        {400, 200, 0, 0},    {200, 400, 3, 6},
    };
    for (const ExtentCase& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Width) + "x" + std::to_string(Case.Height) + " extent " +
                     std::to_string(Case.Extent));
        EXPECT_EQ(
            FpuChecked([&] { return ProportionalExtent(Case.Width, Case.Height, Case.Extent); }),
            Case.Expected);
    }
}

struct FaultCase {
    const char* Name;
    std::function<void()> Step;
    std::string Expected;
};

// Every step faults where its arithmetic does; FpuChecked turns that into the message.
TEST(ViewNavigation, FaultsBecomeTheArithmeticErrors) {
    const long double Huge = 1e4932L;
    const std::string ByZero = "Floating point division by zero";
    const std::string Invalid = "Invalid floating point operation";
    const std::string Overflow = "Floating point overflow";
    // Each case faults (or not) on its x axis; its y axis is a sound one.
    const TView Ok = {{-2, 2}, {-2, 2}};
    const TView Collapsed = {{1, 1}, {-2, 2}};
    const std::vector<FaultCase> Cases = {
        {"zoom out to no width",
         [=] { FpuChecked([=] { return ZoomOutView(Ok, 486, 435, 100, 10, 100, 20); }); }, ByZero},
        {"zoom out of no view",
         [=] { FpuChecked([=] { return ZoomOutView(Collapsed, 486, 435, 100, 10, 100, 20); }); },
         Invalid},
        {"zoom out of an empty picture",
         [=] { FpuChecked([=] { return ZoomOutView(Ok, 0, 435, 10, 10, 20, 20); }); }, ByZero},
        {"zoom in on an empty picture",
         [=] { FpuChecked([=] { return ZoomInView(Ok, 0, 435, 10, 10, 20, 20); }); }, ByZero},
        {"drag on an empty picture",
         [=] { FpuChecked([=] { return DragView(Collapsed, 0, 435, 5, 0); }); }, Invalid},
        {"band on an empty picture",
         [] { FpuChecked([] { return ProportionalExtent(0, 435, 5); }); }, ByZero},
        {"pan past the range", [=] { FpuChecked([=] {
                                         return PanAxis({-Huge, Huge}, true);
                                     }); },
         Overflow},
        {"zoom out past the range",
         [=] { FpuChecked([=] {
                   return ZoomView({{-Huge, Huge}, {-2, 2}}, false);
               }); }, Overflow},
        {"zoom in to no width",
         [=] { FpuChecked([=] { return ZoomInView(Ok, 486, 435, 100, 10, 100, 20); }); },
         "no fault"},
        {"drag of a collapsed view",
         [] { FpuChecked([] {
                  return DragView({{1, 1}, {1, 1}}, 486, 435, 5, 5);
              }); }, "no fault"},
    };
    for (const FaultCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(FaultOf(Case.Step), Case.Expected);
    }
}

} // namespace
