#include "platform/threadBudget.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

} // namespace
