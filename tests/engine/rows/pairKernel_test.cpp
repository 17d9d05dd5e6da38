#include "engine/rows/pairKernel.h"
#include "engine/rows/renderRow.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/formulas/abandon.h"
#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/renderTables.h"
#include "engine/worker/frBuilder.h"
#include "engine/worker/progress.h"
#include "platform/fpu.h"
#include "platform/thread.h"
#include "platform/threadCounts.h"
#include "reference/literalFormulas.h"
#include "tests/support/literalRow.h"
#include "tests/support/pairedRows.h"

namespace {

// What an untouched pixel of a row holds.
constexpr std::uint32_t Untouched = 0xDEADBEEFu;

// Black to white: a pixel that never escapes (1.0, white) differs from one that escapes
// at the first step (0, black).
const TGrad& Gradient() {
    static const TGrad Grad = BuiltInGradients()[1];
    return Grad;
}

// A row job of Mandelbrot2 whose column j lies at x = j / SX + XMin and whose row 0 at
// y = YMin.
TRowJob Job(std::int32_t W, std::uint32_t N, long double XMin, long double SX, long double Y,
            long double X0 = 0, long double Y0 = 0) {
    return {Mandelbrot2, N, XMin, Y, SX, 1, X0, Y0, &Gradient(), W};
}

// A job over the plane range [XMin, XMax) in W columns.
TRowJob Across(std::int32_t W, std::uint32_t N, long double XMin, long double XMax, long double Y) {
    return Job(W, N, XMin, W / (XMax - XMin), Y);
}

// Row 0 the long way: the literal routine pixel by pixel, ending at the first fault.
TRowOut Expected(const TRowJob& J, TFormulaFunc Reference = Literal::Mandelbrot2) {
    return LiteralRow(J, 0, Reference, Untouched);
}

TRowOut InPairs(const TRowJob& J, TPairStepsFunc Steps,
                const std::atomic<bool>* Abandon = nullptr) {
    TRowOut Out{0, std::vector<std::uint32_t>(static_cast<std::size_t>(J.Width), Untouched)};
    Out.Stored = RenderRowInPairs(J, 0, Out.Pixels.data(), Abandon, Steps);
    return Out;
}

struct TSteps {
    const char* Name;
    TPairStepsFunc Func;
};

const TSteps BothSteps[] = {{"x87", PairStepsX87}, {"plain", PairStepsPlain}};

class PairKernel : public testing::Test {
  protected:
    void SetUp() override { SetRenderFpuMode(); }
    void TearDown() override { RowAbandon = nullptr; }

    // Both inner loops and RenderRow give the literal row.
    static void ExpectLiteralRow(const TRowJob& J) {
        std::vector<TPairedWay> Ways;
        for (const TSteps& S : BothSteps) {
            Ways.push_back({S.Name, [&S](const TRowJob& Job) { return InPairs(Job, S.Func); }});
        }
        ExpectEveryWayGives(J, Expected(J), Ways, Untouched);
    }
};

struct TRowCase {
    const char* Name;
    TRowJob Job;
};

void PrintTo(const TRowCase& C, std::ostream* Out) {
    *Out << C.Name;
}

const long double DeepX = -0.743643887037151L, DeepY = 0.131825904205330L;

// Rows whose neighbouring pixels escape at very different steps, or never, so that the
// two lanes finish out of step and take new columns at different times.
const TRowCase Rows[] = {
    {"ThroughTheSet", Across(97, 300, -2.2L, 0.8L, 0.1L)},
    {"DeepViewMixesLongAndShortPixels",
     Across(301, 3000, DeepX - 5e-5L, DeepX + 5e-5L, DeepY + 1e-5L)},
    // -4 lies on the limit at the first step, -2 and 0 never escape, 2 and 4 quickly.
    {"InsideBesideFastEscaping", Job(9, 2000, -4, 1.0L / 2, 0)},
    {"ReversedRange", Across(64, 200, 1, -2, -0.4L)},
    {"NoIterations", Across(7, 0, -2, 2, 0.5L)},
    // One step: 5 and 6 escape at once, 4 lands on the limit.
    {"OneIteration", Job(13, 1, -6, 1, 0)},
    {"TwoIterations", Job(13, 2, -6, 1, 0.25L)},
    // x = 4 with this y: the squared distance lies above 16, its root rounds onto 4,
    // so the pixel must not escape although the candidate test fires.
    {"RootRoundsOntoTheLimit", Job(3, 1, 4, 1, 0x1.8p-30L)},
    {"RootRoundsOntoTheLimitThenEscapes", Job(3, 100, 4, 1, 0x1.8p-30L)},
    {"NegativeZeroConstant", Job(33, 100, -2, 8, 0.3L, -0.0L, -0.0L)},
    {"StretchesOfOddLength", Across(2 * 256 + 3, 400, -1.9L, 0.6L, 0.05L)},
    // Below the first kept step: pixels inside reach the limit before any cycle check.
    {"InsideAtALowLimit", Across(301, 40, -2.2L, 0.8L, 0.1L)},
};

std::string CaseName(const testing::TestParamInfo<TRowCase>& I) {
    return I.param.Name;
}

// The row tables: Rows below, and CycleRows further down.
class PairKernelRow : public PairKernel, public testing::WithParamInterface<TRowCase> {};

TEST_P(PairKernelRow, MatchesTheLiteralRoutine) {
    ExpectLiteralRow(GetParam().Job);
}

INSTANTIATE_TEST_SUITE_P(Table, PairKernelRow, testing::ValuesIn(Rows), CaseName);

TEST_F(PairKernel, EveryWidthGivesTheLiteralRow) {
    // Odd and even widths, widths around a stretch and a pair.
    for (std::int32_t W : {0, 1, 2, 3, 4, 5, 17, 255, 256, 257, 258, 511, 513}) {
        SCOPED_TRACE(testing::Message() << "width " << W);
        ExpectLiteralRow(Across(W, 150, -2, 1, -0.35L));
    }
}

TEST_F(PairKernel, AppliesToMandelbrot2WithTheConstantZeroAndToJulia2) {
    EXPECT_TRUE(PairKernelApplies(Job(4, 10, -2, 1, 0)));
    EXPECT_TRUE(PairKernelApplies(Job(4, 10, -2, 1, 0, -0.0L, -0.0L)));
    EXPECT_FALSE(PairKernelApplies(Job(4, 10, -2, 1, 0, 0.25L, 0)));
    EXPECT_FALSE(PairKernelApplies(Job(4, 10, -2, 1, 0, 0, 1e-4000L)));
    TRowJob Julia = Job(4, 10, -2, 1, 0);
    Julia.Formula = Julia2;
    EXPECT_TRUE(PairKernelApplies(Julia));
    Julia.X0 = 0.25L;
    EXPECT_TRUE(PairKernelApplies(Julia));
    Julia.Formula = Julia3;
    EXPECT_FALSE(PairKernelApplies(Julia));
    // A constant that is not 0 still renders the plain way, and right.
    TRowJob Shifted = Across(40, 200, -2, 1, 0.2L);
    Shifted.X0 = 0.1L;
    ExpectLiteralRow(Shifted);
}

// Real faults: a point beyond 1e2466 overflows at its first square. The mapping can
// make only the first or the second pixel of a row ordinary; later columns are covered
// by the injected faults below.
const long double Huge = 0x1p9000L;
const TRowCase FaultRows[] = {
    // x = 2^9000, 0, -2^9000, ...
    {"FirstPixelOfAPair", Job(6, 50, Huge, -1 / Huge, 0)},
    // x = -2 (never escapes), then 2^9000 - 2, ...
    {"SecondPixelOfAPair", Job(6, 3000, -2, 1 / Huge, 0)},
    {"EveryPixel", Job(5, 50, -2, 1, Huge)},
};

class PairKernelFault : public PairKernel, public testing::WithParamInterface<TRowCase> {};

TEST_P(PairKernelFault, EndsTheRowBeforeTheFaultingPixel) {
    const TRowOut Want = Expected(GetParam().Job);
    ASSERT_LT(Want.Stored, GetParam().Job.Width); // the case does fault
    ExpectLiteralRow(GetParam().Job);
}

INSTANTIATE_TEST_SUITE_P(Table, PairKernelFault, testing::ValuesIn(FaultRows), CaseName);

// Injected faults, at any column: the pixel at x = FaultX faults in the plain routine,
// and the lanes raise the flag while either of them holds it (or, for a flag the plain
// routine does not share, while they hold SpuriousX).
long double FaultX = 0, SpuriousX = 0;

void RaiseOverflow() {
    long double Big = std::numeric_limits<long double>::max();
    asm volatile("" : "+m"(Big));
    Big *= 2;
    asm volatile("" : "+m"(Big));
}

long double FaultingMandelbrot2(std::uint32_t N, long double X, long double Y, long double X0,
                                long double Y0) {
    if (X == FaultX) RaiseOverflow();
    return Mandelbrot2(N, X, Y, X0, Y0);
}

std::uint32_t FaultingSteps(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    for (long double X : Lanes.X) {
        if (X == FaultX || X == SpuriousX) RaiseOverflow();
    }
    return PairStepsX87(Lanes, Count, Fired);
}

TEST_F(PairKernel, InjectedFaultEndsTheRowAtItsColumn) {
    TRowJob J = Across(301, 400, -1.9L, 0.6L, 0.05L);
    const TRowOut Whole = Expected(J);
    for (std::int32_t Column : {0, 1, 2, 3, 100, 101, 254, 256, 257, 299}) {
        SCOPED_TRACE(testing::Message() << "column " << Column);
        const long double J0 = Column;
        FaultX = J0 / J.SX + J.XMin;
        SpuriousX = std::numeric_limits<long double>::quiet_NaN();
        J.Formula = FaultingMandelbrot2;
        const TRowOut Got = InPairs(J, FaultingSteps);
        EXPECT_EQ(Got.Stored, Column);
        std::vector<std::uint32_t> Want = Whole.Pixels;
        std::fill(Want.begin() + Column, Want.end(), Untouched);
        EXPECT_EQ(Got.Pixels, Want);
    }
}

TEST_F(PairKernel, FlagRaisedOnlyByTheLanesCostsNoPixel) {
    const TRowJob J = Across(301, 400, -1.9L, 0.6L, 0.05L);
    FaultX = std::numeric_limits<long double>::quiet_NaN();
    for (std::int32_t Column : {0, 1, 100, 257}) {
        SCOPED_TRACE(testing::Message() << "column " << Column);
        const long double J0 = Column;
        SpuriousX = J0 / J.SX + J.XMin;
        const TRowOut Got = InPairs(J, FaultingSteps);
        EXPECT_EQ(Got.Stored, J.Width);
        EXPECT_EQ(Got.Pixels, Expected(J).Pixels);
    }
}

// The x87 loop against the plain one, one iteration at a time over lanes of many
// points: the same values bit for bit, and a test that fires whenever the plain one
// does (it may fire early, just below 16).
TEST_F(PairKernel, X87StepsEqualThePlainSteps) {
    int Compared = 0;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            TPairLanes Plain{};
            Plain.X[0] = -2.5L + j * 0.075L;
            Plain.X[1] = 0.4L - j * 0.05L + i * 1e-3L;
            Plain.Y = -1.3L + i * 0.065L;
            Plain.Zr[0] = Plain.Zr[1] = Plain.Zi[0] = Plain.Zi[1] = 0;
            TPairLanes X87 = Plain;
            for (int Step = 0; Step < 200; ++Step) {
                unsigned PlainFired = 0, X87Fired = 0;
                ASSERT_EQ(PairStepsPlain(Plain, 1, PlainFired), 1u);
                ASSERT_EQ(PairStepsX87(X87, 1, X87Fired), 1u);
                ASSERT_EQ(std::memcmp(&Plain.Zr[0], &X87.Zr[0], 10), 0);
                ASSERT_EQ(std::memcmp(&Plain.Zr[1], &X87.Zr[1], 10), 0);
                ASSERT_EQ(std::memcmp(&Plain.Zi[0], &X87.Zi[0], 10), 0);
                ASSERT_EQ(std::memcmp(&Plain.Zi[1], &X87.Zi[1], 10), 0);
                for (unsigned p = 0; p < 2; ++p) {
                    if ((X87Fired >> p & 1u) == 0) {
                        ASSERT_EQ(PlainFired >> p & 1u, 0u);
                    } else if ((PlainFired >> p & 1u) != 0) {
                        ASSERT_EQ(std::memcmp(&Plain.D[p], &X87.D[p], 10), 0);
                    } else {
                        ASSERT_LE(X87.D[p], 16);
                    }
                }
                ++Compared;
                if ((PlainFired | X87Fired) != 0) break;
            }
        }
    }
    EXPECT_GT(Compared, 40 * 40 * 5);
}

// The x87 loop against the plain one while the lanes take their next columns inside
// the loop, with columns left to take and once they have run out: after every call the
// same escape steps, columns, steps, x, z and cycle state. A lane whose test fired, that
// cycled or that went past the limit is restarted at the next column the same way in both.
TEST_F(PairKernel, X87TakesColumnsAsThePlainStepsDo) {
    constexpr std::int32_t Width = 240;
    // Quick pixels, pixels that reach the limit, and pixels that escape only after their
    // cycle check has kept a z.
    for (const TRowJob& J :
         {Across(Width, 500, -2.2L, 0.8L, 0.3L), Across(Width, 40, -2.2L, 0.8L, 0.3L),
          Across(Width, 3000, DeepX - 5e-5L, DeepX + 5e-5L, DeepY + 1e-5L)}) {
        std::vector<long double> ColumnX;
        std::feclearexcept(FpuFaultFlags);
        ASSERT_EQ(MapColumns(J, ColumnX), Width);
        for (const std::int32_t End : {Width, 77}) {
            SCOPED_TRACE(testing::Message()
                         << "columns taken inside below " << End << ", N = " << J.Iterations);
            TPairLanes Lanes[2]{}; // the plain loop's, the x87 loop's
            std::vector<std::uint32_t> Escapes[2];
            const auto Restart = [&](TPairLanes& L, unsigned p, std::int32_t Column) {
                L.Columns.Column[p] = Column;
                L.X[p] = ColumnX[static_cast<std::size_t>(Column)];
                L.Zr[p] = L.Zi[p] = 0;
                RestartCycleCheck(L, p);
            };
            for (unsigned k = 0; k < 2; ++k) {
                Escapes[k].assign(Width, 0);
                Lanes[k].Y = J.YMin;
                Lanes[k].Columns.ColumnX = ColumnX.data();
                Lanes[k].Columns.Escape = Escapes[k].data();
                Lanes[k].Columns.End = End;
                Lanes[k].Columns.Iterations = J.Iterations;
                Lanes[k].Columns.Next = 2;
                Restart(Lanes[k], 0, 0);
                Restart(Lanes[k], 1, 1);
            }
            const TPairStepsFunc Steps[2] = {PairStepsPlain, PairStepsX87};
            std::uint32_t Done[2] = {0, 0};
            int TakenInside = 0;
            for (int Call = 0; Call < 5000 && Lanes[0].Columns.Next < Width; ++Call) {
                const std::uint32_t Count = 1 + static_cast<std::uint32_t>(Call % 97);
                const std::int32_t NextBefore = Lanes[0].Columns.Next;
                std::uint32_t Ran[2];
                unsigned Fired[2] = {0, 0};
                for (unsigned k = 0; k < 2; ++k) {
                    for (unsigned p = 0; p < 2; ++p)
                        Lanes[k].Columns.SetBase(p, Done[p] + Count);
                    Ran[k] = Steps[k](Lanes[k], Count, Fired[k]);
                }
                ASSERT_EQ(Ran[0], Ran[1]);
                ASSERT_EQ(Fired[0], Fired[1]);
                ASSERT_EQ(Escapes[0], Escapes[1]);
                const TLaneColumns &P = Lanes[0].Columns, &X = Lanes[1].Columns;
                ASSERT_EQ(P.Next, X.Next);
                for (unsigned p = 0; p < 2; ++p) {
                    ASSERT_EQ(P.Column[p], X.Column[p]);
                    ASSERT_EQ(P.Base[p], X.Base[p]);
                    ASSERT_EQ(P.LastLeft[p], X.LastLeft[p]);
                    ASSERT_EQ(std::memcmp(&Lanes[0].X[p], &Lanes[1].X[p], 10), 0);
                    ASSERT_EQ(std::memcmp(&Lanes[0].Zr[p], &Lanes[1].Zr[p], 10), 0);
                    ASSERT_EQ(std::memcmp(&Lanes[0].Zi[p], &Lanes[1].Zi[p], 10), 0);
                    ASSERT_EQ(Lanes[0].KeepIn[p], Lanes[1].KeepIn[p]);
                    ASSERT_EQ(Lanes[0].Kept[p].Probe, Lanes[1].Kept[p].Probe);
                    ASSERT_EQ(Lanes[0].Kept[p].Every, Lanes[1].Kept[p].Every);
                    if (Lanes[0].Kept[p].Probe != NothingKept) {
                        ASSERT_EQ(std::memcmp(&Lanes[0].Kept[p].Zr, &Lanes[1].Kept[p].Zr, 10), 0);
                        ASSERT_EQ(std::memcmp(&Lanes[0].Kept[p].Zi, &Lanes[1].Kept[p].Zi, 10), 0);
                    }
                    Done[p] = P.Base[p] - (Count - Ran[0]);
                }
                TakenInside += P.Next - NextBefore;
                for (unsigned p = 0; p < 2; ++p) {
                    const bool Ended =
                        ((Fired[0] | Fired[1]) & (5u << p)) != 0 || Done[p] > J.Iterations;
                    if (!Ended || P.Next >= Width) continue;
                    const std::int32_t Column = Lanes[0].Columns.Next;
                    for (unsigned k = 0; k < 2; ++k) {
                        ++Lanes[k].Columns.Next;
                        Restart(Lanes[k], p, Column);
                    }
                    Done[p] = 0;
                }
            }
            EXPECT_GT(TakenInside, (End - 2) / 2);
        }
    }
}

TEST_F(PairKernel, LongRunsStopAfterTheIterationThatFired) {
    const std::uint32_t N = 100000;
    // The step at which 0.38 + 0.3i escapes; -0.1 + 0.3i never does.
    const long double t = Literal::Mandelbrot2(N, 0.38L, 0.3L, 0, 0);
    ASSERT_EQ(Literal::Mandelbrot2(N, -0.1L, 0.3L, 0, 0), 1.0L);
    const std::uint32_t Escape = static_cast<std::uint32_t>(std::nearbyint(t * N)) + 1;
    ASSERT_GT(Escape, 3u);
    for (const TSteps& S : BothSteps) {
        SCOPED_TRACE(S.Name);
        TPairLanes Lanes{};
        Lanes.X[0] = -0.1L;
        Lanes.X[1] = 0.38L;
        Lanes.Y = 0.3L;
        unsigned Fired = 0;
        // The first iteration tests the start point: the test of step k runs in
        // iteration k + 1, which still steps both lanes.
        EXPECT_EQ(S.Func(Lanes, N, Fired), Escape + 1);
        EXPECT_EQ(Fired, 2u);
        EXPECT_GT(Lanes.D[1], 16);
    }
}

// A set flag gives the row up: within AbandonInterval iterations even when the row's
// pixels would never end, and never with a wrong pixel stored.
TEST_F(PairKernel, AbandonedRowStoresNoWrongPixel) {
    const std::atomic<bool> Set{true};
    const std::uint32_t Forever = std::numeric_limits<std::uint32_t>::max();
    struct TAbandonCase {
        const char* Name;
        TRowJob Job;
    } const Cases[] = {
        {"NeverEscaping", Across(64, Forever, -0.5L, 0.2L, 0)},
        // x from 3 down to -0.5: a stretch of quick pixels, then ones that never end.
        {"QuickThenNeverEscaping", Job(600, Forever, 3, -600 / 3.5L, 0)},
    };
    for (const TAbandonCase& C : Cases) {
        for (const TSteps& S : BothSteps) {
            for (bool ThreadFlag : {true, false}) {
                SCOPED_TRACE(testing::Message() << C.Name << ", " << S.Name << ", "
                                                << (ThreadFlag ? "RowAbandon" : "caller's flag"));
                RowAbandon = ThreadFlag ? &Set : nullptr;
                const TRowOut Got = InPairs(C.Job, S.Func, ThreadFlag ? nullptr : &Set);
                RowAbandon = nullptr;
                EXPECT_EQ(Got.Stored, RowAbandoned);
                for (std::size_t j = 0; j < Got.Pixels.size(); ++j) {
                    if (Got.Pixels[j] == Untouched) continue;
                    const long double J = static_cast<long double>(j);
                    const long double t =
                        Literal::Mandelbrot2(Forever, J / C.Job.SX + C.Job.XMin, C.Job.YMin, 0, 0);
                    ASSERT_EQ(Got.Pixels[j], GradPixel(Gradient(), t)) << j;
                }
            }
        }
    }
    // The caller's flag, looked at between pixels, gives the row up before any.
    for (const TSteps& S : BothSteps) {
        const TRowJob J = Across(9, 50, -2, 2, 0);
        const TRowOut Got = InPairs(J, S.Func, &Set);
        EXPECT_EQ(Got.Stored, RowAbandoned);
        EXPECT_EQ(Got.Pixels, std::vector<std::uint32_t>(9, Untouched));
    }
}

// Stops from the first row's progress update.
class TStoppingBar : public TProgressBar {
  public:
    void SetPosition(int Position) override {
        Positions.push_back(Position);
        if (Builder != nullptr) Builder->Terminate();
    }
    TFrBuilder* Builder = nullptr;
    std::vector<int> Positions;
};

// Through the worker: the rows on either side of the picture escape at once, the middle
// one never does. A stop after the first row must end the render although the helper
// threads are inside the endless row, so the paired kernel looks at the stop flag it is
// handed as well.
TEST_F(PairKernel, StopEndsARenderInsideAnEndlessRow) {
    const std::int32_t W = 64, H = 3;
    const TGrad Grad = BuiltInGradients()[0];
    for (int Threads : {0, 3}) {
        SCOPED_TRACE(testing::Message() << Threads << " threads");
        SetRenderThreadCount(Threads);
        std::uint32_t* Bits = nullptr;
        TBitmapInfo Info;
        PrepareBuffer(W, H, Bits, Info);
        std::fill_n(Bits, W * H, Untouched);
        TStoppingBar Bar;
        int Terminations = 0;
        // Rows at y = 3, 0 and -3.
        Bar.Builder =
            new TFrBuilder(true, Bits, Info, Grad, Mandelbrot2, &Bar,
                           std::numeric_limits<std::int32_t>::max(), -0.5L, 0.2L, 3, -6, 0, 0);
        Bar.Builder->OnTerminate = [&](TThread*) { ++Terminations; };
        Bar.Builder->FreeOnTerminate = true;
        Bar.Builder->Resume();
        while (Terminations == 0)
            CheckSynchronize(100);
        SetRenderThreadCount(0);
        const TRowJob Top = Across(W, std::numeric_limits<std::int32_t>::max(), -0.5L, 0.2L, 3);
        const std::vector<std::uint32_t> Want = Expected(Top).Pixels;
        EXPECT_TRUE(std::equal(Want.begin(), Want.end(), Bits + (H - 1) * W));
        EXPECT_EQ(std::count(Bits, Bits + W * H, Untouched), 2 * W);
        EXPECT_EQ(Bar.Positions, std::vector<int>{1});
        ReleaseBuffer(Bits);
    }
}

// Rows at high limits where the lanes' cycle check decides: interior points whose orbits
// settle into a cycle at once or only after a long transient, beside points that escape
// early or only after a long time close to a cycle.
const TRowCase CycleRows[] = {
    {"ThroughTheSetAtAHighLimit", Across(97, 20000, -2.2L, 0.8L, 0.1L)},
    // Left of the cusp the orbits creep to their fixed point; right of it they creep
    // past it and escape.
    {"BesideTheCusp", Across(33, 50000, 0.2499L, 0.2502L, 0)},
    // Near the neck the orbits stay close to a cycle of two for thousands of steps.
    {"InTheNeck", Across(33, 50000, -0.7501L, -0.7499L, 1e-4L)},
    // Around the centre of the bulb whose orbits settle into a cycle of three.
    {"BulbOfPeriodThree", Across(33, 20000, -0.13L, -0.11L, 0.745L)},
    // One lane on a point that cycles, the other on one that escapes, column by column.
    {"CyclingBesideEscaping", Job(12, 30000, -0.1L, 1.0L / 0.35L, 0.3L)},
};

INSTANTIATE_TEST_SUITE_P(Cycles, PairKernelRow, testing::ValuesIn(CycleRows), CaseName);

// With the cycle check on, the x87 loop and the plain one agree on every value, every
// kept z and every bit, one iteration at a time: lane 0 settles into a cycle, lane 1
// escapes only after many steps.
TEST_F(PairKernel, X87CycleCheckEqualsThePlainOne) {
    TPairLanes Plain{};
    Plain.X[0] = -0.1L;
    Plain.X[1] = 0.2502L;
    Plain.Y = 0.0L;
    for (unsigned p = 0; p < 2; ++p) {
        Plain.Zr[p] = Plain.Zi[p] = 0;
        const long double Nothing = std::numeric_limits<long double>::quiet_NaN();
        Plain.Kept[p] = {Nothing, Nothing, NothingKept, 1};
        Plain.KeepIn[p] = 1;
    }
    TPairLanes X87 = Plain;
    bool Cycled = false;
    for (int Step = 0; Step < 100000; ++Step) {
        unsigned PlainFired = 0, X87Fired = 0;
        ASSERT_EQ(PairStepsPlain(Plain, 1, PlainFired), 1u);
        ASSERT_EQ(PairStepsX87(X87, 1, X87Fired), 1u);
        ASSERT_EQ(PlainFired >> 2, X87Fired >> 2) << Step;
        for (unsigned p = 0; p < 2; ++p) {
            ASSERT_EQ(std::memcmp(&Plain.Zr[p], &X87.Zr[p], 10), 0);
            ASSERT_EQ(std::memcmp(&Plain.Zi[p], &X87.Zi[p], 10), 0);
            ASSERT_EQ(std::memcmp(&Plain.Kept[p].Zr, &X87.Kept[p].Zr, 10), 0);
            ASSERT_EQ(std::memcmp(&Plain.Kept[p].Zi, &X87.Kept[p].Zi, 10), 0);
            ASSERT_EQ(Plain.Kept[p].Probe, X87.Kept[p].Probe);
            ASSERT_EQ(Plain.Kept[p].Every, X87.Kept[p].Every);
            ASSERT_EQ(Plain.KeepIn[p], X87.KeepIn[p]);
        }
        // Lane 1 escapes: its test fires for good once its z is large.
        if ((PlainFired & 2u) != 0 && Plain.D[1] > 17) break;
        ASSERT_EQ(PlainFired & 8u, 0u) << "lane 1 does not cycle";
        Cycled = Cycled || (PlainFired & 4u) != 0;
    }
    EXPECT_TRUE(Cycled);
}

// A lane's cycle bit needs the whole z equal to the kept one: a kept z whose zr alone
// matches the new z (with the tested D matching too) is no cycle.
TEST_F(PairKernel, CycleBitNeedsTheWholeZ) {
    TPairLanes Start{};
    Start.X[0] = Start.X[1] = -0.3L;
    Start.Y = 0.4L;
    Start.Zr[0] = Start.Zr[1] = 0.1L;
    Start.Zi[0] = Start.Zi[1] = 0.2L;
    TPairLanes Next = Start;
    unsigned Fired = 0;
    ASSERT_EQ(PairStepsPlain(Next, 1, Fired), 1u);
    const long double D = Start.Zr[0] * Start.Zr[0] + Start.Zi[0] * Start.Zi[0];
    const double Rounded = static_cast<double>(D);
    std::uint64_t Probe;
    std::memcpy(&Probe, &Rounded, sizeof Probe);
    for (const TSteps& S : BothSteps) {
        for (bool WholeZ : {false, true}) {
            SCOPED_TRACE(testing::Message() << S.Name << (WholeZ ? ", whole z" : ", zr alone"));
            TPairLanes Lanes = Start;
            for (unsigned p = 0; p < 2; ++p) {
                Lanes.Kept[p] = {Next.Zr[p], WholeZ ? Next.Zi[p] : Next.Zi[p] + 1, Probe, 1};
                Lanes.KeepIn[p] = 1000;
            }
            Fired = 0;
            ASSERT_EQ(S.Func(Lanes, 1, Fired), 1u);
            EXPECT_EQ(Fired, WholeZ ? 12u : 0u);
        }
    }
}

} // namespace
