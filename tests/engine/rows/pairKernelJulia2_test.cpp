#include "engine/formulas/pairStepsJulia2.h"
#include "engine/rows/pairKernel.h"
#include "engine/rows/renderRow.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "engine/formulas/certifiedTrap.h"
#include "engine/formulas/formulas.h"
#include "engine/formulas/powerSteps.h"
#include "engine/rows/gradient.h"
#include "engine/rows/renderTables.h"
#include "platform/fpu.h"
#include "reference/literalFormulas.h"
#include "tests/support/literalRow.h"
#include "tests/support/pairedRows.h"

namespace {

constexpr std::uint32_t Untouched = 0xDEADBEEFu;

const TGrad& Gradient() {
    static const TGrad Grad = BuiltInGradients()[1];
    return Grad;
}

// A Julia2 row over the plane range [XMin, XMax) in W columns at y = Y, constant (Cr, Ci).
TRowJob Julia(std::int32_t W, std::uint32_t N, long double XMin, long double XMax, long double Y,
              long double Cr, long double Ci) {
    return {Julia2, N, XMin, Y, W / (XMax - XMin), 1, Cr, Ci, &Gradient(), W};
}

TRowOut InPairs(const TRowJob& J, TJuliaPairStepsFunc Steps) {
    TRowOut Out{0, std::vector<std::uint32_t>(static_cast<std::size_t>(J.Width), Untouched)};
    Out.Stored = RenderRowInPairs(J, 0, Out.Pixels.data(), nullptr, PairStepsX87, Steps);
    return Out;
}

struct TSteps {
    const char* Name;
    TJuliaPairStepsFunc Func;
};

const TSteps BothSteps[] = {{"x87", JuliaPairStepsX87}, {"plain", JuliaPairStepsPlain}};

class PairKernelJulia2 : public testing::Test {
  protected:
    void SetUp() override { SetRenderFpuMode(); }

    // Both inner loops and RenderRow give the literal row.
    static void ExpectLiteralRow(const TRowJob& J) {
        std::vector<TPairedWay> Ways;
        for (const TSteps& S : BothSteps) {
            Ways.push_back({S.Name, [&S](const TRowJob& Job) { return InPairs(Job, S.Func); }});
        }
        ExpectEveryWayGives(J, LiteralRow(J, 0, Literal::Julia2, Untouched), Ways, Untouched);
    }
};

struct TRowCase {
    const char* Name;
    TRowJob Job;
};

void PrintTo(const TRowCase& C, std::ostream* Out) {
    *Out << C.Name;
}

const long double RabbitR = -0.122561L, RabbitI = 0.744862L;

const TRowCase Rows[] = {
    // The interior is drawn to a cycle of three: most of it ends in the trap.
    {"RabbitThroughItsInterior", Julia(301, 5000, -1.6L, 1.6L, 0.1L, RabbitR, RabbitI)},
    {"RabbitAcrossItsCentre", Julia(2 * 256 + 5, 5000, -1.6L, 1.6L, 0, RabbitR, RabbitI)},
    {"RabbitReversedRange", Julia(97, 3000, 1.6L, -1.6L, -0.45L, RabbitR, RabbitI)},
    // Only the middle of these rows lies where the escape disk holds the trap's cycle.
    {"RabbitBeyondTheTrapsReach", Julia(301, 3000, -3, 3, 0.1L, RabbitR, RabbitI)},
    {"RabbitAboveTheTrapsReach", Julia(301, 3000, -3, 3, 1.9L, RabbitR, RabbitI)},
    {"RabbitReversedBeyondTheTrapsReach", Julia(301, 3000, 3, -3, -0.2L, RabbitR, RabbitI)},
    {"RabbitOneEndBeyondTheTrapsReach", Julia(200, 3000, -1, 3, 0.3L, RabbitR, RabbitI)},
    {"RabbitOtherEndBeyondTheTrapsReach", Julia(200, 3000, -3, 0.5L, 0.3L, RabbitR, RabbitI)},
    // Near parabolic constants: the orbits creep towards the cycle, which the trap's
    // margin or the cycle check end; just outside, points escape after very many steps.
    {"InsideNearTheCusp", Julia(120, 200000, -1.2L, 1.2L, 0.05L, 0.2499L, 0)},
    {"OutsideBesideTheCusp", Julia(64, 400000, -0.2L, 0.6L, 1e-3L, 0.2500001L, 0)},
    {"NearTheNeck", Julia(120, 100000, -1.6L, 1.6L, 0.01L, -0.7499L, 1e-4L)},
    {"OutsideBesideTheNeck", Julia(48, 200000, -0.3L, 0.3L, 0.02L, -0.75L, 2e-4L)},
    {"BasilicaCycleOfTwo", Julia(200, 5000, -1.8L, 1.8L, 0.2L, -1, 0)},
    {"ConstantZeroTheUnitDisk", Julia(150, 3000, -1.5L, 1.5L, 0.3L, 0, 0)},
    {"NegativeZeroConstant", Julia(33, 300, -1.5L, 1.5L, 0.3L, -0.0L, -0.0L)},
    {"DustWithoutATrap", Julia(200, 3000, -1.5L, 1.5L, 0.1L, 0.3L, 0.5L)},
    // Below the first kept step, and the shortest limits.
    {"InsideAtALowLimit", Julia(301, 40, -1.6L, 1.6L, 0.1L, RabbitR, RabbitI)},
    {"NoIterations", Julia(7, 0, -1, 1, 0.5L, RabbitR, RabbitI)},
    {"OneIteration", Julia(13, 1, -4, 4, 0, 1, 0)},
    // x = 0: its first D is 9 exactly, on the limit (it escapes at step 2); beside it
    // distances just above 9.
    {"OnTheLimitAtTheFirstStep", Julia(5, 100, -2, 3, 0, 3, 0)},
    {"JustAboveTheLimit", Julia(9, 100, -0x1p-40L, 0x1p-40L, 0, 3, 0x1p-31L)},
    // Beyond the lanes' reach: the constant, the row's y or some points beyond 64 are
    // computed the plain way, the rest of the row in pairs.
    {"ConstantBeyond64", Julia(40, 100, -2, 2, 0.1L, 65, 0)},
    {"RowBeyond64", Julia(40, 100, -2, 2, 70, 0, 0)},
    {"PointsBeyond64", Julia(600, 500, -200, 2, 0.1L, RabbitR, RabbitI)},
};

class PairKernelJulia2Row : public PairKernelJulia2,
                            public testing::WithParamInterface<TRowCase> {};

TEST_P(PairKernelJulia2Row, MatchesTheLiteralRoutine) {
    ExpectLiteralRow(GetParam().Job);
}

INSTANTIATE_TEST_SUITE_P(Table, PairKernelJulia2Row, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<TRowCase>& I) { return I.param.Name; });

// Real faults, all the plain way: a constant beyond 1e2466 overflows the first distance.
const long double Huge = 0x1p9000L;
const TRowCase FaultRows[] = {
    {"HugeConstant", Julia(6, 50, -2, 2, 0, Huge, 0)},
    {"HugePoints", Julia(6, 50, -Huge, 2, 0, RabbitR, RabbitI)},
};

class PairKernelJulia2Fault : public PairKernelJulia2,
                              public testing::WithParamInterface<TRowCase> {};

TEST_P(PairKernelJulia2Fault, EndsTheRowBeforeTheFaultingPixel) {
    const TRowOut Want = LiteralRow(GetParam().Job, 0, Literal::Julia2, Untouched);
    ASSERT_LT(Want.Stored, GetParam().Job.Width); // the case does fault
    ExpectLiteralRow(GetParam().Job);
}

INSTANTIATE_TEST_SUITE_P(Table, PairKernelJulia2Fault, testing::ValuesIn(FaultRows),
                         [](const testing::TestParamInfo<TRowCase>& I) { return I.param.Name; });

TEST_F(PairKernelJulia2, EveryWidthGivesTheLiteralRow) {
    for (std::int32_t W : {1, 2, 3, 4, 5, 17, 255, 256, 257, 258, 513}) {
        SCOPED_TRACE(testing::Message() << "width " << W);
        ExpectLiteralRow(Julia(W, 2000, -1.6L, 1.6L, 0.2L, RabbitR, RabbitI));
    }
}

// A flag that only the lanes raise (the plain routine does not) sends the stretch the
// plain way, which completes it: no pixel is lost.
long double SpuriousX = 0;

std::uint32_t SpuriousSteps(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    for (const TJuliaLane& L : Lanes.Lane) {
        if (L.X == SpuriousX) {
            long double Big = std::numeric_limits<long double>::max();
            asm volatile("" : "+m"(Big));
            Big *= 2;
            asm volatile("" : "+m"(Big));
        }
    }
    return JuliaPairStepsX87(Lanes, Count, Fired);
}

TEST_F(PairKernelJulia2, FlagRaisedOnlyByTheLanesCostsNoPixel) {
    const TRowJob J = Julia(301, 400, -1.6L, 1.6L, 0.05L, RabbitR, RabbitI);
    const TRowOut Want = LiteralRow(J, 0, Literal::Julia2, Untouched);
    for (std::int32_t Column : {0, 1, 100, 257}) {
        SCOPED_TRACE(testing::Message() << "column " << Column);
        const long double J0 = Column;
        SpuriousX = J0 / J.SX + J.XMin;
        const TRowOut Got = InPairs(J, SpuriousSteps);
        EXPECT_EQ(Got.Stored, J.Width);
        EXPECT_EQ(Got.Pixels, Want.Pixels);
    }
}

// Lanes over the columns Xs at y, constant c, with the rabbit's trap where it has one.
struct TLaneRun {
    std::vector<long double> Xs;
    std::vector<std::uint32_t> Escape;
    TJuliaPairLanes Lanes;

    TLaneRun(long double Y, long double Cr, long double Ci, std::uint32_t N, int Width,
             const TTrapDisk& Disk)
        : Escape(static_cast<std::size_t>(Width), Untouched) {
        for (int c = 0; c < Width; ++c)
            Xs.push_back(-1.6L + c * (3.2L / Width));
        Lanes.Y = Y;
        Lanes.Yd = static_cast<double>(Y);
        Lanes.Cr = Cr;
        Lanes.Ci = Ci;
        Lanes.Tr = Disk.Cr;
        Lanes.Ti = Disk.Ci;
        Lanes.R2 = Disk.R2;
        SetLaneTrap(Lanes, Disk);
        Lanes.ColumnX = Xs.data();
        Lanes.Escape = Escape.data();
        Lanes.Iterations = N;
        Lanes.End = Width;
        StartJuliaLane(Lanes, 0, 0, Xs[0]);
        StartJuliaLane(Lanes, 1, 1, Xs[1]);
        Lanes.Next = 2;
        Lanes.SetBase(0, 1 + 7);
        Lanes.SetBase(1, 1 + 7);
    }
};

void ExpectSameLane(const TJuliaLane& A, const TJuliaLane& B) {
    EXPECT_EQ(std::memcmp(&A.Zr, &B.Zr, 10), 0);
    EXPECT_EQ(std::memcmp(&A.Zi, &B.Zi, 10), 0);
    EXPECT_EQ(std::memcmp(&A.X, &B.X, 10), 0);
    EXPECT_EQ(A.Xd, B.Xd);
    EXPECT_EQ(A.Kept.Probe, B.Kept.Probe);
    EXPECT_EQ(A.Kept.Every, B.Kept.Every);
    EXPECT_EQ(A.KeepIn, B.KeepIn);
    EXPECT_EQ(A.Column, B.Column);
    EXPECT_EQ(A.Base, B.Base);
    EXPECT_EQ(A.LastLeft, B.LastLeft);
    if (A.Kept.Probe != NothingKept) {
        EXPECT_EQ(std::memcmp(&A.Kept.Zr, &B.Kept.Zr, 10), 0);
        EXPECT_EQ(std::memcmp(&A.Kept.Zi, &B.Kept.Zi, 10), 0);
    }
}

// The x87 loop against the plain one, seven iterations a call, over rows whose lanes
// escape, end in the trap, cycle, reach the limit and take columns until none is left:
// after every call the same state of both lanes, the same results and the same bits.
TEST_F(PairKernelJulia2, X87TakesColumnsAsThePlainStepsDo) {
    struct TCase {
        long double Y, Cr, Ci;
        std::uint32_t N;
    };
    const TCase Cases[] = {
        {0.1L, RabbitR, RabbitI, 5000},
        {0, RabbitR, RabbitI, 90},
        {0.3L, 0, 0, 300},
        {0.2L, -1, 0, 200},
        {0.05L, 0.2499L, 0, 3000},
        {0.1L, 0.3L, 0.5L, 100},
    };
    int Fires = 0;
    for (const TCase& K : Cases) {
        SCOPED_TRACE(testing::Message() << "c = " << static_cast<double>(K.Cr) << " + "
                                        << static_cast<double>(K.Ci) << " i, N " << K.N);
        const TJuliaTrap& Trap = JuliaTrap<TPower2>(K.Cr, K.Ci, 3);
        const TTrapDisk Disk = Trap.Cycle != nullptr ? Trap.Disk : TTrapDisk{};
        TLaneRun Plain(K.Y, K.Cr, K.Ci, K.N, 97, Disk), X87(K.Y, K.Cr, K.Ci, K.N, 97, Disk);
        std::uint32_t Done[2] = {0, 0};
        for (int Call = 0; Call < 100000; ++Call) {
            unsigned PlainFired = 0, X87Fired = 0;
            const std::uint32_t Ran = JuliaPairStepsPlain(Plain.Lanes, 7, PlainFired);
            ASSERT_EQ(JuliaPairStepsX87(X87.Lanes, 7, X87Fired), Ran);
            ASSERT_EQ(X87Fired, PlainFired);
            for (unsigned p = 0; p < 2; ++p) {
                SCOPED_TRACE(p);
                ExpectSameLane(Plain.Lanes.Lane[p], X87.Lanes.Lane[p]);
                if ((PlainFired & FiredEscape(p)) != 0) {
                    EXPECT_EQ(std::memcmp(&Plain.Lanes.Lane[p].D, &X87.Lanes.Lane[p].D, 10), 0);
                    EXPECT_EQ(Plain.Lanes.Lane[p].Probe, X87.Lanes.Lane[p].Probe);
                }
            }
            ASSERT_EQ(X87.Lanes.Next, Plain.Lanes.Next);
            ASSERT_EQ(X87.Escape, Plain.Escape);
            if (PlainFired != 0) {
                ++Fires;
                break; // the caller's part, tested through the rows above
            }
            for (unsigned p = 0; p < 2; ++p) {
                Done[p] = Plain.Lanes.Lane[p].Base - 1;
                Plain.Lanes.SetBase(p, Done[p] + 1 + 7);
                X87.Lanes.SetBase(p, Done[p] + 1 + 7);
            }
        }
    }
    EXPECT_GT(Fires, 0);
}

// The lanes' disk holds only points that the trap's own test holds, and it gives up
// almost nothing of it: points on rays from its centre through its edge, a few
// roundings either side of it, where a disk not shrunk for the trap's rounded centre or
// for the tests' rounding would reach beyond the trap's (tiny radii make the centre's
// rounding count).
TEST_F(PairKernelJulia2, LaneTrapLiesInsideTheTrap) {
    std::mt19937_64 Random(31);
    std::uniform_real_distribution<double> Unit(0, 1);
    int Inside = 0;
    for (int d = 0; d < 200; ++d) {
        TTrapDisk Disk;
        Disk.Cr = Unit(Random) * 2 - 1 + Unit(Random) * 0x1p-40L;
        Disk.Ci = Unit(Random) * 2 - 1 + Unit(Random) * 0x1p-45L;
        Disk.R2 = std::ldexp(Unit(Random) + 0.5L, -static_cast<int>(Unit(Random) * 60));
        TJuliaPairLanes Lanes;
        SetLaneTrap(Lanes, Disk);
        ASSERT_GT(Lanes.R2d, 0);
        // Two roundings of the centre and 2^-47 of the radius at most.
        const long double Shift = (std::fabs(Disk.Cr) + std::fabs(Disk.Ci)) * 0x1p-53L;
        EXPECT_GE(std::sqrt(static_cast<long double>(Lanes.R2d)),
                  std::sqrt(Disk.R2) * (1 - 0x1p-46L) - 3 * Shift);
        const long double R = std::sqrt(static_cast<long double>(Lanes.R2d));
        for (int k = 0; k < 64; ++k) {
            const long double Angle = Unit(Random) * 6.283185307179586L;
            const long double Distance = R * (1 + (k - 32) * 0x1p-58L);
            const long double Zr = Lanes.Trd + Distance * std::cos(Angle);
            const long double Zi = Lanes.Tid + Distance * std::sin(Angle);
            const long double tr = Zr - Lanes.Trd, ti = Zi - Lanes.Tid;
            if (!(tr * tr + ti * ti < Lanes.R2d)) continue;
            ++Inside;
            ASSERT_TRUE(Disk.Holds(Zr, Zi)) << "disk " << d << ", ray " << k;
        }
    }
    EXPECT_GT(Inside, 200 * 10);
    // No trap, or one centred beyond 64: no lanes' disk.
    TJuliaPairLanes None;
    SetLaneTrap(None, TTrapDisk{});
    EXPECT_EQ(None.R2d, 0);
    SetLaneTrap(None, TTrapDisk{65, 0, 1});
    EXPECT_EQ(None.R2d, 0);
}

} // namespace
