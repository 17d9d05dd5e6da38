#include "engine/parallel/parallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/parallel/rowPool.h"
#include "engine/rows/gradient.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the calls of CountingRow running at once, and the most seen.
std::atomic<int> Running{0}, MostRunning{0}, Allowed{0};

// Holds each call up to 50 ms, or until one call more than allowed has joined it, so
// that the helpers free to take a row are all inside a call together.
long double CountingRow(std::uint32_t, long double, long double, long double, long double) {
    const int Now = ++Running;
    int Most = MostRunning.load();
    while (Now > Most && !MostRunning.compare_exchange_weak(Most, Now)) {
    }
    const auto Until = Clock::now() + std::chrono::milliseconds(50);
    while (Running.load() <= Allowed.load() && Clock::now() < Until)
        std::this_thread::yield();
    --Running;
    return 0.5L;
}

// The rows of a render with Helpers helpers, computed by the pool alone (nobody waits
// for them): no more than Helpers calls run at once, and with enough rows that many do.
TEST(ParallelRows, NoMoreHelpersThanAllowedWorkAtOnce) {
    const TGrad Grad = BuiltInGradients()[0];
    const std::atomic<bool> NoStop{false};
    const TRowJob Job{CountingRow, 1, 0, 0, 1, 1, 0, 0, &Grad, 1};
    for (int Helpers : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << Helpers << " helpers");
        Running = MostRunning = 0;
        Allowed = Helpers;
        const int Height = 3 * (Helpers + 1);
        {
            std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Height));
            TParallelRows Rows(Job, Height, Helpers, NoStop, Pixels.data());
            if (TRowPool::Instance().HelperCount() <= Helpers)
                GTEST_SKIP() << "the pool has too few helpers to show one too many";
            std::int32_t Stored = 0;
            const auto Deadline = Clock::now() + std::chrono::seconds(60);
            while (!Rows.RowReady(Height - 1, Stored) && Clock::now() < Deadline)
                std::this_thread::yield();
            ASSERT_TRUE(Rows.RowReady(Height - 1, Stored));
        }
        EXPECT_EQ(MostRunning.load(), Helpers);
    }
}

} // namespace
