#include "engine/formulas/pairSteps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "platform/fpu.h"

namespace {

bool SameBits(long double A, long double B) {
    return std::memcmp(&A, &B, 10) == 0;
}

// A lane that starts just outside the escape radius: |z|² a hair above 16, where the
// x87 routine's candidate test looks only at the upper word of D as a double. That word
// equals 16's, so the test must fire on equality, not only above it.
struct TEdgeStart {
    const char* Name;
    long double Zr, Zi;
};

void PrintTo(const TEdgeStart& S, std::ostream* Out) {
    *Out << S.Name;
}

class CandidateTestEdge : public testing::TestWithParam<TEdgeStart> {
  protected:
    void SetUp() override { SetRenderFpuMode(); }
};

TEST_P(CandidateTestEdge, FiresInTheFirstIterationOnEitherLane) {
    const TEdgeStart& S = GetParam();
    const long double D = S.Zr * S.Zr + S.Zi * S.Zi;
    ASSERT_GT(D, 16.0L);
    for (unsigned Lane = 0; Lane < 2; ++Lane) {
        SCOPED_TRACE(testing::Message() << "lane " << Lane);
        // The other lane rests at the origin and never fires.
        TPairLanes Plain{};
        Plain.Zr[Lane] = S.Zr;
        Plain.Zi[Lane] = S.Zi;
        TPairLanes X87 = Plain;
        unsigned PlainFired = 0, X87Fired = 0;
        ASSERT_EQ(PairStepsPlain(Plain, 50, PlainFired), 1u);
        ASSERT_EQ(PlainFired, 1u << Lane);
        EXPECT_EQ(PairStepsX87(X87, 50, X87Fired), 1u);
        EXPECT_EQ(X87Fired, 1u << Lane);
        EXPECT_TRUE(SameBits(X87.D[Lane], D));
        EXPECT_TRUE(SameBits(X87.Zr[Lane], Plain.Zr[Lane]));
        EXPECT_TRUE(SameBits(X87.Zi[Lane], Plain.Zi[Lane]));
    }
}

const TEdgeStart EdgeStarts[] = {
    // D = 16 + 1e-12: as a double, 16's upper word with a non-zero lower word.
    {"LowerWordAboveSixteen", 4, 1e-6L},
    // D = 16 + 1e-18: rounds to exactly 16 as a double.
    {"RoundsToSixteenAsADouble", 4, 1e-9L},
    {"NegativeReal", -4, 1e-6L},
    {"OnTheImaginaryAxis", 1e-6L, -4},
};

INSTANTIATE_TEST_SUITE_P(Table, CandidateTestEdge, testing::ValuesIn(EdgeStarts),
                         [](const testing::TestParamInfo<TEdgeStart>& I) { return I.param.Name; });

} // namespace
