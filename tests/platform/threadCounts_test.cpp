#include "platform/threadCounts.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/affinity.h"

namespace {

long AddressSpaceInUse() {
    FILE* Statm = std::fopen("/proc/self/statm", "re");
    long Pages = 0;
    if (Statm != nullptr) {
        if (std::fscanf(Statm, "%ld", &Pages) != 1) Pages = 0;
        std::fclose(Statm);
    }
    return Pages * sysconf(_SC_PAGESIZE);
}

void SetSoftLimit(int Resource, rlim_t Value) {
    rlimit Limit{};
    if (getrlimit(Resource, &Limit) != 0) std::exit(3);
    Limit.rlim_cur = Value;
    if (Limit.rlim_max != RLIM_INFINITY && Limit.rlim_max < Value) Limit.rlim_max = Value;
    if (setrlimit(Resource, &Limit) != 0) std::exit(4);
}

// Root is not bound by the thread limit: the child becomes nobody first.
void BecomeBoundByTheThreadLimit() {
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(5);
}

// Each case runs in a new process of its own, whose limits it may lower. It ends with
// _Exit: what runs at a normal exit (a leak checker, say) may need a thread.
class ThreadBudgetTest : public testing::Test {
  protected:
    void SetUp() override {
        FStyle = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, FStyle); }

  private:
    std::string FStyle;
};

TEST_F(ThreadBudgetTest, TooLittleAddressSpaceIsNamed) {
    EXPECT_EXIT(
        {
            SetSoftLimit(RLIMIT_AS, static_cast<rlim_t>(AddressSpaceInUse() + (40 << 20)));
            std::fprintf(stderr, "[%s]\n", StartProblem().c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "\\[spiralux-tessen: not enough memory to start\\]");
}

TEST_F(ThreadBudgetTest, AddressSpaceCountsInThreadStacks) {
    EXPECT_EXIT(
        {
            // Room for the spare 64 MiB and five and a half stacks of 8 MiB.
            SetSoftLimit(RLIMIT_STACK, 8 << 20);
            const long Room = (64L << 20) + 5 * (8L << 20) + (4L << 20) + 5 * 4096;
            SetSoftLimit(RLIMIT_AS, static_cast<rlim_t>(AddressSpaceInUse() + Room));
            const TThreadBudget Budget = ThreadBudget();
            std::fprintf(stderr, "[%d %ld %u %d]\n", Budget.Limited, Budget.Left,
                         HelperThreadBudget(), ToolkitPoolThreads());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "\\[1 5 0 2\\]");
}

TEST_F(ThreadBudgetTest, TooFewThreadsForTheUserAreNamed) {
    EXPECT_EXIT(
        {
            SetSoftLimit(RLIMIT_NPROC, 1);
            BecomeBoundByTheThreadLimit();
            std::fprintf(stderr, "[%s] %u\n", StartProblem().c_str(), HelperThreadBudget());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "\\[spiralux-tessen: too few threads left for this user to start \\(0 more "
        "allowed\\)\\] 0");
}

TEST_F(ThreadBudgetTest, AGenerousThreadLimitLeavesRoomForHelpers) {
    EXPECT_EXIT(
        {
            SetSoftLimit(RLIMIT_NPROC, 50000);
            BecomeBoundByTheThreadLimit();
            const TThreadBudget Budget = ThreadBudget();
            const bool Ok = StartProblem().empty() && Budget.Limited && Budget.Left > 40000 &&
                            HelperThreadBudget() > 1000 && ToolkitPoolThreads() == 0;
            std::fprintf(stderr, "%s\n", Ok ? "room" : "no room");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^room");
}

// A budget of exactly Left threads. Under the address-space limit: room for Left stacks
// of 8 MiB beside the 64 MiB kept spare, and half a stack more. Under the thread limit
// (run as root): the threads a user of the process's own may still start.
void LimitAddressSpaceTo(long Left) {
    SetSoftLimit(RLIMIT_STACK, 8 << 20);
    const long Room = (64L << 20) + Left * ((8L << 20) + 4096) + (4L << 20);
    SetSoftLimit(RLIMIT_AS, static_cast<rlim_t>(AddressSpaceInUse() + Room));
}

void LimitUserThreadsTo(long Left) {
    SetSoftLimit(RLIMIT_NPROC, static_cast<rlim_t>(Left + 1)); // this one thread
    const auto Own = static_cast<uid_t>(2000000000u + static_cast<unsigned>(getpid()));
    if (setgid(Own) != 0 || setuid(Own) != 0) std::exit(5);
}

// Sets a budget of Left threads with LimitTo, with Started threads of the toolkit's pool
// running already, and prints the helpers' budget, the toolkit's pool and the threads
// left; ends the process.
[[noreturn]] void ReportBudget(void (*LimitTo)(long), long Left, int Started) {
    NoteToolkitPoolStarted(Started);
    LimitTo(Left);
    const long Got = ThreadBudget().Left;
    std::fprintf(stderr, "[%u helpers, pool of %d] of %ld\n", HelperThreadBudget(),
                 ToolkitPoolThreads(), Got);
    std::_Exit(0);
}

// Under a budget of Left threads, the helpers take what the program's other threads
// (the main thread, the main window's render worker, the slideshow's) and the toolkit's
// (its event reader, its messaging thread and its pool) leave: no more, or a thread the
// toolkit needs fails to start, and no less. The pool is kept to two threads where the
// budget is too small for one per processor besides a helper per processor. Pool threads
// started already are counted once, as running.
TEST_F(ThreadBudgetTest, HelpersLeaveRoomForTheToolkitsPool) {
    const long Processors = AllowedProcessorCount();
    struct TCase {
        const char* Name;
        void (*LimitTo)(long);
        long Left;
    };
    std::vector<TCase> Cases = {
        {"address space, scarce", LimitAddressSpaceTo, 2 * Processors + 4},
        {"address space, plenty", LimitAddressSpaceTo, 2 * Processors + 12},
    };
    // A normal user's threads come and go with its other processes (the rest of the
    // suite among them), so the budget its limit leaves cannot be pinned down: the
    // thread limit is tried on a user of the test's own, which only root can become.
    if (getuid() == 0) {
        Cases.push_back({"user threads, scarce", LimitUserThreadsTo, 2 * Processors + 4});
        Cases.push_back({"user threads, plenty", LimitUserThreadsTo, 2 * Processors + 12});
    }
    for (const TCase& C : Cases) {
        const bool Scarce = C.Left < 2 * Processors + 5;
        const long Pool = Scarce ? 2 : Processors;
        for (const int Started : {0, 2}) {
            SCOPED_TRACE(std::string(C.Name) +
                         ", pool threads running: " + std::to_string(Started));
            const long Helpers = std::max(0L, C.Left - 3 - 2 - std::max(0L, Pool - Started));
            const std::string Want = "^\\[" + std::to_string(Helpers) + " helpers, pool of " +
                                     std::to_string(Scarce ? 2 : 0) + "\\] of " +
                                     std::to_string(C.Left) + "\n";
            EXPECT_EXIT(ReportBudget(C.LimitTo, C.Left, Started), testing::ExitedWithCode(0), Want);
        }
    }
}

// The threads of one render under the setting: never more than its rows, never fewer
// than one, and one for a picture with nothing to share.
TEST(RenderThreadsTest, FollowTheSettingWithinTheRows) {
    const int Processors = AllowedProcessorCount();
    struct TCase {
        int Setting, Width, Height, Want;
    };
    const TCase Cases[] = {
        {0, 640, 480, std::min(Processors, 480)},
        {0, 640, 2, std::min(Processors, 2)},
        {1, 640, 480, 1},
        {6, 640, 480, 6},
        {6, 640, 4, 4},
        {6, 640, 1, 1},
        {6, 0, 480, 1},
        {6, -3, 480, 1},
        {6, 640, 0, 1},
        {-2, 640, 480, std::min(Processors, 480)}, // below 0 is the default
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Setting << " for " << C.Width << "x" << C.Height);
        SetRenderThreadCount(C.Setting);
        EXPECT_EQ(RenderThreadsFor(C.Width, C.Height), C.Want);
    }
    SetRenderThreadCount(0);
}

} // namespace
