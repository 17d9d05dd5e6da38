#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/serveUntil.h"

namespace {

// A worker whose work is a test-supplied function.
class TTestThread : public TThread {
  public:
    explicit TTestThread(std::function<void(TTestThread&)> Work, bool CreateSuspended = true)
        : TThread(CreateSuspended), FWork(std::move(Work)) {}
    ~TTestThread() override {
        Terminate();
        WaitFor(); // FWork must outlive the worker
    }
    using TThread::Queue;
    using TThread::Synchronize;

  protected:
    void Execute() override { FWork(*this); }

  private:
    std::function<void(TTestThread&)> FWork;
};

struct TEnd {
    int Calls = 0;
    std::thread::id RanOn;
};

TTestThread* StartSelfFreeing(std::function<void(TTestThread&)> Work, TEnd& End) {
    auto* Thread = new TTestThread(std::move(Work));
    Thread->FreeOnTerminate = true;
    Thread->OnTerminate = [&End](TThread*) {
        ++End.Calls;
        End.RanOn = std::this_thread::get_id();
    };
    return Thread;
}

// Every test starts and ends with no worker alive: a self-freeing worker deletes
// itself just after its OnTerminate has run, a moment after the test has seen it.
class ThreadTest : public ::testing::Test {
  protected:
    void SetUp() override { WaitUntilNoThreads(); }
    void TearDown() override {
        ThreadStartSeam = nullptr;
        WaitUntilNoThreads();
    }
    // Every thread start fails as it does when the system has no thread to give.
    static void RefuseThreadStarts() {
        ThreadStartSeam = [] {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        };
    }
    static void WaitUntilNoThreads() {
        while (LiveThreadCount() != 0)
            std::this_thread::yield();
    }
};

} // namespace

TEST_F(ThreadTest, ExecuteRunsOnWorkerAndOnTerminateOnCaller) {
    std::atomic<std::thread::id> ExecutedOn;
    TEnd End;
    TTestThread* Thread =
        StartSelfFreeing([&](TTestThread&) { ExecutedOn = std::this_thread::get_id(); }, End);
    EXPECT_EQ(LiveThreadCount(), 1);
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_NE(ExecutedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(End.RanOn, std::this_thread::get_id());
    // The object deletes itself right after OnTerminate returns.
    ServeUntil([&] { return LiveThreadCount() == 0; });
    EXPECT_EQ(End.Calls, 1);
}

TEST_F(ThreadTest, SynchronizeRunsOnCallerAndBlocksWorkerUntilDone) {
    std::vector<int> Order; // touched by the worker only while the caller runs its call
    std::thread::id SyncRanOn;
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread& Self) {
            for (int I = 1; I <= 3; ++I) {
                Self.Synchronize([&, I] {
                    SyncRanOn = std::this_thread::get_id();
                    Order.push_back(I);
                });
            }
        },
        End);
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_EQ(SyncRanOn, std::this_thread::get_id());
    EXPECT_EQ(Order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadTest, TerminatedBeforeStartSkipsExecuteButStillEnds) {
    std::atomic<bool> Executed{false};
    TEnd End;
    TTestThread* Thread = StartSelfFreeing([&](TTestThread&) { Executed = true; }, End);
    Thread->Terminate();
    EXPECT_TRUE(Thread->Terminated());
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_FALSE(Executed);
    EXPECT_EQ(End.Calls, 1);
}

TEST_F(ThreadTest, ExceptionFromExecuteEndsQuietly) {
    TEnd End;
    TTestThread* Thread =
        StartSelfFreeing([](TTestThread&) { throw std::runtime_error("boom"); }, End);
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_EQ(End.Calls, 1);
}

TEST_F(ThreadTest, TerminateIsSeenByRunningWorker) {
    std::atomic<bool> Running{false};
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread& Self) {
            Running = true;
            while (!Self.Terminated())
                std::this_thread::yield();
        },
        End);
    Thread->Resume();
    while (!Running)
        std::this_thread::yield();
    Thread->Terminate();
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_EQ(End.Calls, 1);
}

TEST_F(ThreadTest, CheckSynchronizeReportsWhetherItRanAnything) {
    EXPECT_FALSE(CheckSynchronize(0));
    EXPECT_FALSE(CheckSynchronize(1));
}

TEST_F(ThreadTest, WakeMainThreadIsCalledForEveryQueuedCall) {
    std::atomic<int> Wakes{0};
    WakeMainThread = [&] { ++Wakes; };
    TEnd End;
    TTestThread* Thread = StartSelfFreeing([](TTestThread& Self) { Self.Synchronize([] {}); }, End);
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    WaitUntilNoThreads(); // the worker reads the hook after queueing
    WakeMainThread = nullptr;
    EXPECT_EQ(Wakes.load(), 2); // the Synchronize call and the OnTerminate call
}

TEST_F(ThreadTest, DeletingARunningThreadStopsAndWaitsForIt) {
    std::atomic<bool> Running{false};
    std::atomic<int> Ends{0};
    auto* Thread = new TTestThread([&](TTestThread& Self) {
        Running = true;
        while (!Self.Terminated())
            Self.Synchronize([] {});
    });
    Thread->OnTerminate = [&](TThread*) { ++Ends; };
    Thread->Resume();
    while (!Running)
        std::this_thread::yield();
    delete Thread; // must neither hang nor leave the worker touching the object
    EXPECT_EQ(Ends.load(), 1);
    EXPECT_EQ(LiveThreadCount(), 0);
}

TEST_F(ThreadTest, ThreadCreatedRunningStartsOnceQueuedCallsAreServed) {
    std::atomic<bool> Executed{false};
    auto* Thread = new TTestThread([&](TTestThread&) { Executed = true; }, false);
    TEnd End;
    Thread->FreeOnTerminate = true;
    Thread->OnTerminate = [&](TThread*) { ++End.Calls; };
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_TRUE(Executed);
}

TEST_F(ThreadTest, DeletingAThreadCreatedRunningBeforeItStartsIsSafe) {
    std::atomic<bool> Executed{false};
    delete new TTestThread([&](TTestThread&) { Executed = true; }, false);
    EXPECT_FALSE(CheckSynchronize(0));
    EXPECT_FALSE(Executed);
}

TEST_F(ThreadTest, WorkerStartsWithExtendedPrecisionAndClearFlags) {
    std::feraiseexcept(FE_OVERFLOW); // a new thread would otherwise inherit this
    std::atomic<std::uint16_t> ControlWord{0};
    std::atomic<int> Flags{-1};
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread&) {
            std::uint16_t Word = 0;
            asm volatile("fnstcw %0" : "=m"(Word));
            ControlWord = Word;
            Flags = std::fetestexcept(FE_ALL_EXCEPT);
        },
        End);
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(ControlWord.load(), 0x037F);
    EXPECT_EQ(Flags.load(), 0);
}

// Queued calls do not hold the worker up, run on the caller in the order queued (the
// waited-for calls among them, and the end handler after them all), and one that throws
// is dropped without harm to those after it.
TEST_F(ThreadTest, QueuedCallsRunInOrderWithoutHoldingTheWorker) {
    std::vector<int> Order; // the caller's alone
    std::atomic<bool> WorkerWentOn{false};
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread& Self) {
            Self.Queue([&] { Order.push_back(1); });
            Self.Queue([] { throw std::runtime_error("dropped"); });
            Self.Queue([&] { Order.push_back(2); });
            WorkerWentOn = true; // nobody has served a call yet
            Self.Synchronize([&] { Order.push_back(3); });
            Self.Queue([&] { Order.push_back(4); });
        },
        End);
    Thread->OnTerminate = [&](TThread*) {
        Order.push_back(5);
        ++End.Calls;
    };
    Thread->Resume();
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!WorkerWentOn && std::chrono::steady_clock::now() < Until)
        std::this_thread::yield();
    EXPECT_TRUE(WorkerWentOn);
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_EQ(Order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ThreadTest, SynchronizeRethrowsInTheWorkerWhatTheCallThrew) {
    std::atomic<bool> Caught{false};
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread& Self) {
            try {
                Self.Synchronize([] { throw std::runtime_error("from the call"); });
            } catch (const std::runtime_error& Error) {
                Caught = std::string(Error.what()) == "from the call";
            }
        },
        End);
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_TRUE(Caught);
}

TEST_F(ThreadTest, CheckSynchronizeReportsThatItRanACall) {
    std::atomic<bool> Queued{false};
    bool Ran = false;
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread& Self) {
            Queued = true;
            Self.Synchronize([&] { Ran = true; });
        },
        End);
    Thread->Resume();
    bool Reported = false;
    while (!Ran)
        Reported = CheckSynchronize(50);
    EXPECT_TRUE(Reported);
    ServeUntil([&] { return End.Calls > 0; });
}

// A class that leaves the waiting to TThread's own destructor: its work touches nothing
// of its own part, which is gone by the time that destructor waits.
std::atomic<bool> BareRunning{false}, BareEnded{false};

class TBareThread : public TThread {
  public:
    TBareThread() : TThread(true) {}

  protected:
    void Execute() override {
        const std::atomic<bool>& Stop = TerminatedFlag();
        BareRunning = true;
        while (!Stop.load())
            std::this_thread::yield();
        BareEnded = true;
    }
};

TEST_F(ThreadTest, DestructorWaitsForARunningThread) {
    BareRunning = BareEnded = false;
    auto* Thread = new TBareThread;
    Thread->Resume();
    while (!BareRunning)
        std::this_thread::yield();
    delete Thread;
    EXPECT_TRUE(BareEnded);
    EXPECT_EQ(LiveThreadCount(), 0);
}

TEST_F(ThreadTest, StopAndWaitEndsARunningWorkerWithoutItsEndHandler) {
    std::atomic<bool> Running{false};
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread& Self) {
            Running = true;
            while (!Self.Terminated())
                Self.Synchronize([] {});
        },
        End);
    Thread->Resume();
    while (!Running)
        std::this_thread::yield();
    StopAndWait(Thread);
    EXPECT_EQ(End.Calls, 0);
    EXPECT_EQ(LiveThreadCount(), 0); // the thread has really ended, not only its work
}

TEST_F(ThreadTest, StopAndWaitDeletesAWorkerNeverStarted) {
    TEnd End;
    StopAndWait(StartSelfFreeing([](TTestThread&) {}, End));
    EXPECT_EQ(End.Calls, 0);
    EXPECT_EQ(LiveThreadCount(), 0);
}

// The owner may release the hook's target once it has seen a call run: by then the
// worker must have left the hook.
TEST_F(ThreadTest, AQueuedCallIsNeverServedWhileTheWorkerIsInsideTheWakeUpHook) {
    std::atomic<bool> InHook{false};
    std::atomic<bool> CallRan{false};
    WakeMainThread = [&] {
        InHook = true;
        // Long enough for a poll to find the call, unless the hook holds it back.
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (!CallRan && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::yield();
        InHook = false;
    };
    bool HookActiveDuringCall = false;
    TEnd End;
    TTestThread* Thread = StartSelfFreeing(
        [&](TTestThread& Self) {
            Self.Synchronize([&] {
                HookActiveDuringCall = InHook;
                CallRan = true;
            });
        },
        End);
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    WaitUntilNoThreads();
    WakeMainThread = nullptr;
    EXPECT_FALSE(HookActiveDuringCall);
}

TEST_F(ThreadTest, AThreadThatCannotStartLeavesTheObjectUnstarted) {
    RefuseThreadStarts();
    TEnd End;
    TTestThread* Thread = StartSelfFreeing([](TTestThread&) {}, End);
    EXPECT_THROW(Thread->Resume(), std::system_error);
    ThreadStartSeam = nullptr;
    delete Thread; // nothing to wait for: a worker taken as started would hang here
    EXPECT_EQ(End.Calls, 0);
    EXPECT_EQ(LiveThreadCount(), 0);
}

// Unstarted, the object starts on the next Resume once threads can be had again.
TEST_F(ThreadTest, AThreadThatCannotStartStartsOnALaterResume) {
    RefuseThreadStarts();
    TEnd End;
    TTestThread* Thread = StartSelfFreeing([](TTestThread&) {}, End);
    EXPECT_THROW(Thread->Resume(), std::system_error);
    ThreadStartSeam = nullptr;
    Thread->Resume();
    ServeUntil([&] { return End.Calls > 0; });
    EXPECT_EQ(End.Calls, 1);
}
