#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/parallel/parallelRows.h"
#include "engine/parallel/rowPool.h"
#include "engine/worker/frBuilder.h"
#include "platform/threadCounts.h"
#include "probes/processThreads.h"
#include "reference/literalFormulas.h"
#include "tests/support/serveUntil.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set once a routine has been entered on any thread: the render is inside a pixel.
std::atomic<bool> Entered{false};

template <std::size_t F>
long double Entering(std::uint32_t N, long double X, long double Y, long double X0,
                     long double Y0) {
    Entered.store(true);
    return Formulas[F](N, X, Y, X0, Y0);
}

template <std::size_t... F>
constexpr std::array<TFormulaFunc, sizeof...(F)> EnteringTable(std::index_sequence<F...>) {
    return {Entering<F>...};
}

const auto EnteringFormulas = EnteringTable(std::make_index_sequence<FormulaCount>());

struct TRun {
    std::vector<std::uint32_t> Pixels;
    int Terminations = 0;
    bool Ended = false;
};

// A view whose x is not a number: no routine escapes from such a point, nor does its
// state ever equal an earlier one (which ends the orbits that settle into a cycle, as
// those near the origin do), so each pixel would take the whole limit.
const long double Endless = std::numeric_limits<long double>::quiet_NaN();

// Renders W x H pixels of the endless view. Stops the render once a routine runs, and
// waits for the end.
TRun StopInsideAPixel(TFormulaFunc Formula, int Threads, std::int32_t W, std::int32_t H) {
    SetRenderThreadCount(Threads);
    Entered = false;
    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    PrepareBuffer(W, H, Bits, Info);
    TRun Run;
    auto* Builder =
        new TFrBuilder(true, Bits, Info, BuiltInGradients()[0], Formula, nullptr,
                       std::numeric_limits<std::int32_t>::max(), Endless, 1e-30L, 0, 1e-30L, 0, 0);
    Builder->OnTerminate = [&](TThread*) {
        ++Run.Terminations;
        Run.Ended = true;
    };
    Builder->FreeOnTerminate = true;
    Builder->Resume();
    EXPECT_TRUE(ServeUntil([] { return Entered.load(); }, 60));
    Builder->Terminate();
    Run.Ended = ServeUntil([&] { return Run.Ended; }, 60);
    if (!Run.Ended) std::terminate(); // the worker would outlive the buffer
    CheckSynchronize(0);
    SetRenderThreadCount(0);
    Run.Pixels.assign(Bits, Bits + static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    ReleaseBuffer(Bits);
    return Run;
}

class StopInsideAPixelTest : public testing::TestWithParam<int> {};

// A render that finished the pixel in progress would take minutes per pixel.
TEST_P(StopInsideAPixelTest, EndsTheRenderAndCommitsNothing) {
    const int F = GetParam();
    for (int Threads : {1, 3, 0}) {
        SCOPED_TRACE(testing::Message() << Threads << " threads");
        const TRun Run =
            StopInsideAPixel(EnteringFormulas[static_cast<std::size_t>(F)], Threads, 3, 4);
        EXPECT_TRUE(Run.Ended);
        EXPECT_EQ(Run.Terminations, 1);
        EXPECT_EQ(Run.Pixels, std::vector<std::uint32_t>(12, 0u));
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormulas, StopInsideAPixelTest,
                         testing::Range(0, static_cast<int>(FormulaCount)));

// Row 0 overflows at its first pixel; every later pixel never escapes.
long double FaultOnRow0(std::uint32_t N, long double X, long double Y, long double X0,
                        long double Y0) {
    if (Y == 0) {
        long double Big = std::numeric_limits<long double>::max();
        asm volatile("" : "+m"(Big));
        return Big * 2;
    }
    return Mandelbrot2(N, X * 1e-30L, Y * 1e-30L, X0, Y0);
}

TEST(RenderLifecycle, AFaultEndsAParallelRenderAtOnce) {
    for (int Threads : {1, 3, 0}) {
        SCOPED_TRACE(testing::Message() << Threads << " threads");
        SetRenderThreadCount(Threads);
        std::uint32_t* Bits = nullptr;
        TBitmapInfo Info;
        PrepareBuffer(4, 40, Bits, Info);
        bool Ended = false;
        auto* Builder =
            new TFrBuilder(true, Bits, Info, BuiltInGradients()[0], FaultOnRow0, nullptr,
                           std::numeric_limits<std::int32_t>::max(), 0, 4, 0, 40, 0, 0);
        Builder->OnTerminate = [&](TThread*) { Ended = true; };
        Builder->FreeOnTerminate = true;
        Builder->Resume();
        const bool InTime = ServeUntil([&] { return Ended; }, 60);
        ASSERT_TRUE(InTime); // helpers still on later rows would keep it going for hours
        EXPECT_EQ(std::vector<std::uint32_t>(Bits, Bits + 160), std::vector<std::uint32_t>(160, 0));
        ReleaseBuffer(Bits);
        SetRenderThreadCount(0);
    }
}

// Makes every thread start after the first Allowed fail, as a system at its limit.
class ThreadLimit {
  public:
    explicit ThreadLimit(int Allowed) {
        EndRendering();
        ThreadStartSeam = [this, Allowed] {
            if (FStarted++ >= Allowed)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
        };
    }
    ~ThreadLimit() {
        EndRendering();
        ThreadStartSeam = nullptr;
    }

  private:
    std::atomic<int> FStarted{0};
};

TEST(RenderLifecycle, HelpersThatCannotStartMeanFewerHelpers) {
    for (int Allowed : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << Allowed - 1 << " helpers");
        const ThreadLimit Limit(Allowed); // the worker and Allowed - 1 helpers
        SetRenderThreadCount(0);
        std::uint32_t* Bits = nullptr;
        TBitmapInfo Info;
        PrepareBuffer(17, 23, Bits, Info);
        bool Ended = false;
        auto* Builder = new TFrBuilder(true, Bits, Info, BuiltInGradients()[1], Mandelbrot3,
                                       nullptr, 60, -2, 2, -2, 2, 0, 0);
        Builder->OnTerminate = [&](TThread*) { Ended = true; };
        Builder->FreeOnTerminate = true;
        Builder->Resume();
        ASSERT_TRUE(ServeUntil([&] { return Ended; }, 60));
        EXPECT_EQ(TRowPool::Instance().HelperCount(), Allowed - 1);
        // The same picture as the worker alone renders.
        const long double SX = 17 / 4.0L, SY = 23 / 4.0L;
        for (std::uint32_t i = 0; i < 23; ++i)
            for (std::uint32_t j = 0; j < 17; ++j)
                ASSERT_EQ(Bits[(22 - i) * 17 + j],
                          GradPixel(BuiltInGradients()[1],
                                    Literal::Mandelbrot3(60, j / SX + -2, i / SY + -2, 0, 0)))
                    << j << ", " << i;
        ReleaseBuffer(Bits);
    }
}

TEST(RenderLifecycle, AWorkerThatCannotStartStaysUnstartedAndDeletable) {
    const ThreadLimit Limit(0);
    std::uint32_t Pixel = 0;
    TBitmapInfo Info;
    Info.biWidth = Info.biHeight = 1;
    auto* Builder = new TFrBuilder(true, &Pixel, Info, BuiltInGradients()[0], Mandelbrot2, nullptr,
                                   10, -2, 2, -2, 2, 0, 0);
    Builder->FreeOnTerminate = true;
    EXPECT_THROW(Builder->Resume(), std::system_error);
    // Deletes it without waiting for a thread that never ran; waiting would hang here.
    StopAndWait(Builder);
    EXPECT_EQ(LiveThreadCount(), 0);
}

// Deleting a running worker must end its thread before the gradient and the other
// members go: the sanitizer builds catch a worker that reads them afterwards.
TEST(RenderLifecycle, DeletingARunningWorkerEndsItFirst) {
    for (int Threads : {1, 3}) {
        SetRenderThreadCount(Threads);
        Entered = false;
        std::vector<std::uint32_t> Pixels(64);
        TBitmapInfo Info;
        Info.biWidth = Info.biHeight = 8;
        auto* Builder = new TFrBuilder(
            true, Pixels.data(), Info, BuiltInGradients()[0], EnteringFormulas[0], nullptr,
            std::numeric_limits<std::int32_t>::max(), 0, 1e-30L, 0, 1e-30L, 0, 0);
        Builder->Resume();
        ASSERT_TRUE(ServeUntil([] { return Entered.load(); }, 60));
        delete Builder;
        EXPECT_EQ(LiveThreadCount(), 0);
        SetRenderThreadCount(0);
    }
}

// The rows the pool's helpers computed, in the order they began them: y < 100 for the
// first render, y >= 100 for the second.
std::mutex LogMutex;
std::vector<int> StartedRows;
std::atomic<bool> FirstRowEntered{false}, Gate{false};

long double LoggingRow(std::uint32_t, long double, long double Y, long double, long double) {
    {
        std::lock_guard Lock(LogMutex);
        StartedRows.push_back(static_cast<int>(Y));
    }
    if (Y == 0) {
        // Holds the first row until the second render is there too.
        FirstRowEntered = true;
        const auto Deadline = Clock::now() + std::chrono::seconds(30);
        while (!Gate && Clock::now() < Deadline)
            std::this_thread::yield();
    }
    return 0.5L;
}

TEST(RenderLifecycle, TwoRendersShareThePoolsHelpersInTurn) {
    const ThreadLimit Limit(1); // one helper
    StartedRows.clear();
    FirstRowEntered = Gate = false;
    const TGrad Grad = BuiltInGradients()[0];
    const std::atomic<bool> NoStop{false};
    const TRowJob First{LoggingRow, 1, 0, 0, 1, 1, 0, 0, &Grad, 1};
    TRowJob Second = First;
    Second.YMin = 100;
    std::uint32_t PixelsA[8], PixelsB[8];
    TParallelRows A(First, 8, 4, NoStop, PixelsA);
    ASSERT_TRUE(ServeUntil([] { return FirstRowEntered.load(); }, 30));
    TParallelRows B(Second, 8, 4, NoStop, PixelsB);
    Gate = true;
    ASSERT_TRUE(ServeUntil(
        [&] {
            std::int32_t Stored = 0;
            return A.RowReady(7, Stored) && B.RowReady(7, Stored);
        },
        30));
    EXPECT_EQ(TRowPool::Instance().HelperCount(), 1);
    const std::vector<int> Expected = {0, 100, 1, 101, 2, 102, 3, 103,
                                       4, 104, 5, 105, 6, 106, 7, 107};
    std::lock_guard Lock(LogMutex);
    EXPECT_EQ(StartedRows, Expected);
}

// Two renders at once, as a main render and a slideshow render: the second starts no
// thread but its worker, and the process never holds more than the user-interface
// thread, the two workers and one helper per core.
TEST(RenderLifecycle, TwoRendersUseOnePoolOfHelpers) {
    EndRendering();
    std::atomic<int> Starts{0};
    ThreadStartSeam = [&] { ++Starts; };
    SetRenderThreadCount(0);
    // A sanitizer's runtime starts a thread of its own with the first thread created.
    std::thread([] {}).join();
    const int Base = ThreadsOfThisProcess();
    struct TRenderRun {
        std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(64 * 48);
        TBitmapInfo Info;
        bool Done = false;
        TThread* Worker = nullptr;
    } Main, Slide;
    const int Cores = PoolHelperCount();
    int StartsBeforeSlide = 0;
    for (TRenderRun* R : {&Main, &Slide}) {
        if (R == &Slide) {
            // The main render has started the pool: every helper runs.
            ASSERT_TRUE(
                ServeUntil([&] { return TRowPool::Instance().HelperCount() == Cores; }, 30));
            StartsBeforeSlide = Starts;
            Entered = false;
        }
        R->Info.biWidth = 64;
        R->Info.biHeight = 48;
        auto* Builder = new TFrBuilder(
            true, R->Pixels.data(), R->Info, BuiltInGradients()[0], EnteringFormulas[0], nullptr,
            std::numeric_limits<std::int32_t>::max(), Endless, 0.1L, -0.1L, 0.1L, 0, 0);
        Builder->OnTerminate = [R](TThread*) { R->Done = true; };
        Builder->FreeOnTerminate = true;
        Builder->Resume();
        R->Worker = Builder;
    }
    // Both run for hours unless stopped: look at the threads once the slide computes.
    ASSERT_TRUE(ServeUntil([] { return Entered.load(); }, 30));
    const int During = ThreadsOfThisProcess();
    const int SlideStarts = Starts - StartsBeforeSlide;
    StopAndWait(Main.Worker);
    StopAndWait(Slide.Worker);
    ThreadStartSeam = nullptr;
    EXPECT_EQ(SlideStarts, 1);
    EXPECT_LE(During - Base + 1, Cores + 3); // this thread stands for the user-interface one
    EXPECT_FALSE(Main.Done || Slide.Done);   // stopped, their end handlers dropped
}

} // namespace
