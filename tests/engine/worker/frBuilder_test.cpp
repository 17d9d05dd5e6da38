#include "engine/worker/frBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/formulas/formulaCatalogue.h"
#include "platform/threadCounts.h"
#include "reference/literalFormulas.h"

namespace {

class TRecordingBar : public TProgressBar {
  public:
    void SetPosition(int Position) override {
        Positions.push_back(Position);
        if (OnPosition) OnPosition(Position);
    }
    std::vector<int> Positions;
    std::function<void(int)> OnPosition;
};

struct TRender {
    std::int32_t W, H;
    TFormulaFunc Formula;
    TFormulaFunc Reference; // computes the expected picture
    int Gradient = 0;
    std::int32_t N = 50;
    long double XMin = -2, XMax = 2, YMin = -2, YMax = 2;
    long double X0 = 0, Y0 = 0;
    bool WithBar = true;
    int StopAtRow = -1;     // Terminate from the progress update of this row; 0: before Resume
    std::uint32_t Fill = 0; // every pixel of the buffer before the render
    bool FillByRow = false; // row I from the top holds Fill + I instead
    // Terminate, before the bar has shown a row, once the worker waits for the bar: the
    // user-interface thread serves nothing before then, so the bar lags as far behind
    // as the worker lets it.
    bool StopWhileBarWaits = false;
};

// What the buffer holds before the render (stored bottom-up).
std::vector<std::uint32_t> Before(const TRender& R) {
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(R.W) * R.H, R.Fill);
    if (R.FillByRow) {
        for (std::int32_t i = 0; i < R.H; ++i)
            std::fill_n(Pixels.begin() + (R.H - 1 - i) * static_cast<std::ptrdiff_t>(R.W), R.W,
                        R.Fill + static_cast<std::uint32_t>(i));
    }
    return Pixels;
}

struct TOutcome {
    std::vector<std::uint32_t> Pixels;
    std::vector<int> Positions;
    int Terminations = 0;
};

// Renders through the worker on the given number of threads, serving its calls here
// until its end handler has run.
TOutcome Render(const TRender& R, int Threads) {
    SetRenderThreadCount(Threads);
    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    PrepareBuffer(R.W, R.H, Bits, Info);
    if (Bits != nullptr) std::ranges::copy(Before(R), Bits);
    TRecordingBar Bar;
    TOutcome Out;
    bool Done = false;
    auto* Builder =
        new TFrBuilder(true, Bits, Info, BuiltInGradients()[R.Gradient], R.Formula,
                       R.WithBar ? &Bar : nullptr, R.N, R.XMin, R.XMax, R.YMin, R.YMax, R.X0, R.Y0);
    Bar.OnPosition = [&](int Position) {
        if (Position == R.StopAtRow) Builder->Terminate();
    };
    Builder->OnTerminate = [&](TThread*) {
        ++Out.Terminations;
        Done = true;
    };
    Builder->FreeOnTerminate = true;
    if (R.StopAtRow == 0) Builder->Terminate();
    // The worker queues one call for the bar, and no more until that has run; the
    // second call is the one it waits for.
    std::atomic<int> Calls{0};
    if (R.StopWhileBarWaits) WakeMainThread = [&] { ++Calls; };
    Builder->Resume();
    if (R.StopWhileBarWaits) {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Calls.load() < 2 && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::yield();
        Builder->Terminate();
    }
    while (!Done)
        CheckSynchronize(100);
    CheckSynchronize(0); // a second end handler would be queued by now
    WakeMainThread = nullptr;
    SetRenderThreadCount(0);
    if (Bits != nullptr) Out.Pixels.assign(Bits, Bits + static_cast<std::size_t>(R.W) * R.H);
    ReleaseBuffer(Bits);
    Out.Positions = Bar.Positions;
    return Out;
}

// The picture written out the long way, pixel by pixel; pixels from row-major index
// Written on keep the buffer's fill.
std::vector<std::uint32_t> Expected(const TRender& R, std::size_t Written = SIZE_MAX) {
    std::vector<std::uint32_t> Pixels = Before(R);
    const long double SX = R.W / (R.XMax - R.XMin), SY = R.H / (R.YMax - R.YMin);
    const TGrad Grad = BuiltInGradients()[R.Gradient];
    std::size_t Index = 0;
    for (std::uint32_t i = 0; static_cast<std::int32_t>(i) < R.H; ++i) {
        for (std::uint32_t j = 0; static_cast<std::int32_t>(j) < R.W; ++j, ++Index) {
            if (Index >= Written) return Pixels;
            const long double x = j / SX + R.XMin, y = i / SY + R.YMin;
            const long double t = R.Reference(static_cast<std::uint32_t>(R.N), x, y, R.X0, R.Y0);
            Pixels[(R.H - 1 - i) * static_cast<std::size_t>(R.W) + j] = GradPixel(Grad, t);
        }
    }
    return Pixels;
}

std::vector<int> OneTo(int Rows) {
    std::vector<int> Positions;
    for (int p = 1; p <= Rows; ++p)
        Positions.push_back(p);
    return Positions;
}

// The thread counts every behaviour is checked on: the worker alone, every core, and a
// few threads with a ring short enough to wrap on a tall picture.
constexpr int ThreadCounts[] = {1, 0, 3};

struct TView {
    const char* Name;
    long double XMin, XMax, YMin, YMax;
};

const TView Views[] = {
    {"plain", -2, 2, -1.5L, 1.5L},
    {"reversedX", 1.7L, -2.1L, -1.5L, 1.5L},
    {"reversedY", -2, 2, 1.4L, -1.6L},
};

struct TSize {
    std::int32_t W, H;
};

const TSize Sizes[] = {{1, 1}, {3, 2}, {1, 7}, {21, 15}, {6, 90}, {0, 5}, {5, 0}};

class FormulaRender : public testing::TestWithParam<int> {};

TEST_P(FormulaRender, MatchesTheLiteralPictureOnEveryThreadCount) {
    const int F = GetParam();
    for (int Gradient : {0, 1}) {
        for (const TView& V : Views) {
            for (const TSize& S : Sizes) {
                SCOPED_TRACE(testing::Message() << "gradient " << Gradient << ", " << V.Name << ", "
                                                << S.W << " x " << S.H);
                TRender R{S.W, S.H, Formulas[F], Literal::Formulas[F], Gradient};
                R.XMin = V.XMin, R.XMax = V.XMax, R.YMin = V.YMin, R.YMax = V.YMax;
                // The constant the formula's entry loads: one that gives it a picture.
                R.X0 = FormulaCatalogue[F].X0, R.Y0 = FormulaCatalogue[F].Y0;
                const std::vector<std::uint32_t> Want = Expected(R);
                for (int Threads : ThreadCounts) {
                    SCOPED_TRACE(testing::Message() << Threads << " threads");
                    const TOutcome Got = Render(R, Threads);
                    ASSERT_EQ(Got.Pixels, Want);
                    ASSERT_EQ(Got.Positions, OneTo(S.H));
                    ASSERT_EQ(Got.Terminations, 1);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormulas, FormulaRender,
                         testing::Range(0, static_cast<int>(FormulaCount)));

TEST(FrBuilder, WithoutProgressBarRendersTheSamePicture) {
    TRender R{16, 9, Mandelbrot2, Literal::Mandelbrot2};
    R.WithBar = false;
    for (int Threads : ThreadCounts) {
        const TOutcome Got = Render(R, Threads);
        EXPECT_EQ(Got.Pixels, Expected(R));
        EXPECT_TRUE(Got.Positions.empty());
        EXPECT_EQ(Got.Terminations, 1);
    }
}

TEST(FrBuilder, ZeroIterationsPaintEveryPixelAsNeverEscaping) {
    for (int Gradient : {0, 1}) {
        TRender R{9, 8, BarnsleyJulia2, Literal::BarnsleyJulia2, Gradient};
        R.N = 0;
        const std::uint32_t Inside = GradPixel(BuiltInGradients()[Gradient], 1.0L);
        for (int Threads : ThreadCounts) {
            EXPECT_EQ(Render(R, Threads).Pixels, std::vector<std::uint32_t>(72, Inside));
        }
    }
}

// Lights only the pixel that lies exactly at the view's corner (-2, -1.5).
long double CornerProbe(std::uint32_t, long double X, long double Y, long double, long double) {
    return X == -2 && Y == -1.5L ? 1.0L : 0.0L;
}

TEST(FrBuilder, TopLeftPixelIsTheViewsCorner) {
    TRender R{5, 4, CornerProbe, CornerProbe, 1};
    R.YMin = -1.5L;
    const std::vector<std::uint32_t> Pixels = Render(R, 1).Pixels;
    std::vector<std::uint32_t> Want(20, 0xFF000000u);
    Want[3 * 5] = 0xFFFFFFFFu; // the top row is the last buffer row
    EXPECT_EQ(Pixels, Want);
}

struct TStop {
    const char* Name;
    int StopAtRow;
};

void PrintTo(const TStop& S, std::ostream* Out) {
    *Out << S.Name;
}

class StopCase : public testing::TestWithParam<TStop> {};

TEST_P(StopCase, LeavesLaterRowsUntouched) {
    const int K = GetParam().StopAtRow;
    TRender R{13, 40, Mandelbrot3, Literal::Mandelbrot3};
    R.StopAtRow = K;
    const std::vector<std::uint32_t> Want = Expected(R, static_cast<std::size_t>(K) * R.W);
    for (int Threads : ThreadCounts) {
        SCOPED_TRACE(testing::Message() << Threads << " threads");
        const TOutcome Got = Render(R, Threads);
        EXPECT_EQ(Got.Pixels, Want);
        EXPECT_EQ(Got.Positions, OneTo(K));
        EXPECT_EQ(Got.Terminations, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StopCase,
                         testing::Values(TStop{"BeforeStart", 0}, TStop{"AfterFirstRow", 1},
                                         TStop{"Midway", 17}, TStop{"BeforeLastRow", 39}),
                         [](const testing::TestParamInfo<TStop>& I) { return I.param.Name; });

// Quick on row 0, about a millisecond a pixel on every later row.
long double SlowBelowRow0(std::uint32_t, long double, long double Y, long double, long double) {
    long double Sum = 0;
    if (Y >= 1) {
        for (int k = 0; k < 200000; ++k) {
            Sum += 1;
            asm volatile("" : "+m"(Sum));
        }
    }
    return 0.5L + Sum * 0;
}

TEST(FrBuilder, StopGivesUpTheRowsComputedAhead) {
    // Each later row would take minutes: a render that finished the rows in progress
    // before ending would not end within the test's time.
    TRender R{100000, 3, SlowBelowRow0, SlowBelowRow0};
    R.YMin = 0, R.YMax = 3; // rows at y = 0, 1 and 2
    R.StopAtRow = 1;
    const std::vector<std::uint32_t> Want = Expected(R, static_cast<std::size_t>(R.W));
    for (int Threads : {0, 3}) {
        SCOPED_TRACE(testing::Message() << Threads << " threads");
        const TOutcome Got = Render(R, Threads);
        EXPECT_EQ(Got.Pixels, Want);
        EXPECT_EQ(Got.Positions, OneTo(1));
        EXPECT_EQ(Got.Terminations, 1);
    }
}

// Overflows at every pixel from column 3 of row 2 on (the view maps pixels to their
// own column and row numbers).
long double FaultFrom3_2(std::uint32_t, long double X, long double Y, long double, long double) {
    if (X >= 3 && Y >= 2) {
        long double Big = std::numeric_limits<long double>::max();
        asm volatile("" : "+m"(Big));
        return Big * 2;
    }
    return (X + Y) / 16;
}

struct TFault {
    const char* Name;
    TRender Render;
    std::size_t Written; // pixels before the first fault, row-major from the top
};

TRender Faulty(TRender R, long double XMin, long double XMax, long double YMin, long double YMax) {
    R.XMin = XMin, R.XMax = XMax, R.YMin = YMin, R.YMax = YMax;
    return R;
}

TRender WithConstant(TRender R, long double X0, long double Y0) {
    R.X0 = X0, R.Y0 = Y0;
    return R;
}

const TRender Julia{8, 4, Julia2, Literal::Julia2};
const TFault Faults[] = {
    {"EmptyXRange", Faulty(Julia, 1, 1, -2, 2), 0},
    {"EmptyYRange", Faulty(Julia, -2, 2, 0.5L, 0.5L), 0},
    {"OverflowingConstant", WithConstant({8, 4, Mandelbrot2, Literal::Mandelbrot2}, 1e4000L, 0), 0},
    // Row 0 lies at y = 0; row 1 at y = 1e3000, whose square overflows.
    {"OverflowFromRow1", WithConstant(Faulty(Julia, -2, 2, 0, 4e3000L), 0.2L, 0.6L), 8},
    {"FaultMidRow", Faulty({8, 5, FaultFrom3_2, FaultFrom3_2}, 0, 8, 0, 5), 2 * 8 + 3},
    // Column j lies at x = j - 72: the fault comes in a later batch of the row's pixels.
    {"FaultLateInAWideRow", Faulty({80, 5, FaultFrom3_2, FaultFrom3_2}, -72, 8, 0, 5), 2 * 80 + 75},
    // The scale is -0: column 0 maps to 0 / -0.
    {"InfiniteLeftEdge", Faulty(Julia, std::numeric_limits<long double>::infinity(), 2, -2, 2), 0},
};

void PrintTo(const TFault& F, std::ostream* Out) {
    *Out << F.Name;
}

class FaultCase : public testing::TestWithParam<TFault> {};

TEST_P(FaultCase, EndsTheRenderBeforeTheFaultingPixel) {
    const TFault& C = GetParam();
    const std::vector<std::uint32_t> Want = Expected(C.Render, C.Written);
    for (int Threads : ThreadCounts) {
        SCOPED_TRACE(testing::Message() << Threads << " threads");
        const TOutcome Got = Render(C.Render, Threads);
        EXPECT_EQ(Got.Pixels, Want);
        EXPECT_EQ(Got.Positions, OneTo(static_cast<int>(C.Written) / C.Render.W));
        EXPECT_EQ(Got.Terminations, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FaultCase, testing::ValuesIn(Faults),
                         [](const testing::TestParamInfo<TFault>& I) { return I.param.Name; });

// Rows are computed ahead of those shown, straight into the buffer: after a stop or a
// fault, every pixel from there on holds what it held before the render.
TEST(FrBuilder, PixelsAfterAStopOrAFaultKeepWhatTheyHeld) {
    TRender Stopped{13, 40, Mandelbrot3, Literal::Mandelbrot3};
    Stopped.StopAtRow = 17;
    const TRender Faulting = Faulty({8, 5, FaultFrom3_2, FaultFrom3_2}, 0, 8, 0, 5);
    const std::pair<TRender, std::size_t> Cases[] = {{Stopped, 17 * 13}, {Faulting, 2 * 8 + 3}};
    for (auto [R, Written] : Cases) {
        R.Fill = 0x12345678;
        const std::vector<std::uint32_t> Want = Expected(R, Written);
        for (int Threads : ThreadCounts) {
            SCOPED_TRACE(testing::Message()
                         << R.W << " x " << R.H << ", " << Threads << " threads");
            EXPECT_EQ(Render(R, Threads).Pixels, Want);
        }
    }
}

// The first row from the top where two pictures of R differ (-1: none), with what it
// holds in each.
int FirstDifferentRow(const std::vector<std::uint32_t>& Got, const std::vector<std::uint32_t>& Want,
                      const TRender& R) {
    for (std::int32_t i = 0; i < R.H; ++i) {
        const auto From = static_cast<std::ptrdiff_t>(R.H - 1 - i) * R.W;
        const std::vector<std::uint32_t> GotRow(Got.begin() + From, Got.begin() + From + R.W);
        const std::vector<std::uint32_t> WantRow(Want.begin() + From, Want.begin() + From + R.W);
        if (GotRow != WantRow) {
            ADD_FAILURE() << "row " << i << " holds " << testing::PrintToString(GotRow)
                          << " instead of " << testing::PrintToString(WantRow);
            return i;
        }
    }
    return -1;
}

// A stop that comes before the bar has shown a row leaves the whole buffer as it was,
// however far the worker got meanwhile: when the bar lags a whole ring behind (every
// row done is still to be shown), and when a row faults while the rows before it wait
// for the bar (the faulting row's pixels before the fault are not kept either).
TEST(FrBuilder, AStopBeforeTheBarShowsARowLeavesTheBufferAsItWas) {
    TRender Tall{3, 200, Mandelbrot3, Literal::Mandelbrot3};
    TRender Faulting = Faulty({8, 5, FaultFrom3_2, FaultFrom3_2}, 0, 8, 0, 5);
    for (TRender R : {Tall, Faulting}) {
        R.Fill = 0x12345600;
        R.FillByRow = true; // a row put back from another row's slot shows
        R.StopWhileBarWaits = true;
        for (int Threads : ThreadCounts) {
            SCOPED_TRACE(testing::Message()
                         << R.W << " x " << R.H << ", " << Threads << " threads");
            const TOutcome Got = Render(R, Threads);
            EXPECT_EQ(FirstDifferentRow(Got.Pixels, Before(R), R), -1);
            EXPECT_TRUE(Got.Positions.empty());
            EXPECT_EQ(Got.Terminations, 1);
        }
    }
}

TEST(FrBuilder, EmptyRowsStillReportProgress) {
    TRender R{0, 6, Mandelbrot2, Literal::Mandelbrot2};
    for (int Threads : ThreadCounts) {
        const TOutcome Got = Render(R, Threads);
        EXPECT_TRUE(Got.Pixels.empty());
        EXPECT_EQ(Got.Positions, OneTo(6));
        EXPECT_EQ(Got.Terminations, 1);
    }
}

} // namespace
