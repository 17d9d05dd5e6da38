#include "view/viewHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A view as the main window keeps it: its four boxes' texts.
struct TViewTexts {
    std::string XMin;
    std::string XMax;
    std::string YMin;
    std::string YMax;
    bool operator==(const TViewTexts&) const = default;
};

using TViewHistory = THistory<TViewTexts>;

TViewTexts View(int I) {
    const std::string N = std::to_string(I);
    return {N, N + ".5", "-" + N, N + "E-3"};
}

TEST(ViewHistory, BackAndForwardWalkTheRecordedViews) {
    TViewHistory History;
    EXPECT_FALSE(History.Back());
    EXPECT_FALSE(History.Forward());
    for (int I = 0; I < 3; ++I)
        History.Record(View(I));
    EXPECT_EQ(History.Count(), 3u);
    EXPECT_EQ(History.Back(), View(1));
    EXPECT_EQ(History.Back(), View(0));
    EXPECT_FALSE(History.Back());
    EXPECT_EQ(History.Position(), 0u);
    EXPECT_EQ(History.Forward(), View(1));
    EXPECT_EQ(History.Forward(), View(2));
    EXPECT_FALSE(History.Forward());
    EXPECT_EQ(History.Position(), 2u);
}

// Equal texts are one view; texts of the same value written differently are two.
TEST(ViewHistory, RepeatedViewIsRecordedOnce) {
    TViewHistory History;
    History.Record(View(1));
    History.Record(View(1));
    EXPECT_EQ(History.Count(), 1u);
    TViewTexts Other = View(1);
    Other.YMax = "0.001";
    History.Record(Other);
    EXPECT_EQ(History.Count(), 2u);
    // Going back and rendering that view again keeps the views ahead.
    EXPECT_EQ(History.Back(), View(1));
    History.Record(View(1));
    EXPECT_EQ(History.Count(), 2u);
    EXPECT_EQ(History.Forward(), Other);
}

TEST(ViewHistory, NewViewAfterGoingBackDropsTheViewsAhead) {
    TViewHistory History;
    for (int I = 0; I < 4; ++I)
        History.Record(View(I));
    History.Back();
    History.Back();
    History.Record(View(9));
    EXPECT_EQ(History.Count(), 3u);
    EXPECT_FALSE(History.Forward());
    EXPECT_EQ(History.Back(), View(1));
    EXPECT_EQ(History.Back(), View(0));
}

TEST(ViewHistory, KeepsTheLatestThousandViews) {
    TViewHistory History;
    for (int I = 0; I < 1005; ++I)
        History.Record(View(I));
    ASSERT_EQ(History.Count(), TViewHistory::Capacity);
    EXPECT_EQ(History.Entry(0), View(5));
    EXPECT_EQ(History.Entry(999), View(1004));
    EXPECT_EQ(History.Position(), 999u);
    for (int I = 1003; I >= 5; --I) {
        SCOPED_TRACE(I);
        ASSERT_EQ(History.Back(), View(I));
    }
    EXPECT_FALSE(History.Back());
    // Full, after going back: a new view drops those ahead and is not bounded away.
    History.Record(View(2000));
    EXPECT_EQ(History.Count(), 2u);
}

} // namespace
