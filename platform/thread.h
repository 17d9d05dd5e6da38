#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// A worker thread of the program (the render worker is one): created suspended, started
// with Resume, asked to stop with Terminate, reaching the user-interface thread only
// through Synchronize, Queue and OnTerminate, and optionally deleting itself when it
// ends. It
// starts in the default floating-point environment with every flag clear; work that
// needs another mode sets it itself.
class TThread {
  public:
    explicit TThread(bool CreateSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a thread created suspended. When no thread can be started, throws (and the
    // object stays as it was: not started, deletable by its owner).
    void Resume();
    // Waits until the thread has ended, serving the queued calls meanwhile (call it on
    // the user-interface thread).
    void WaitFor();
    void Terminate() { FTerminated.store(true, std::memory_order_relaxed); }
    bool Terminated() const { return FTerminated.load(std::memory_order_relaxed); }

    // Runs on the user-interface thread after Execute has returned (or was skipped).
    std::function<void(TThread* Sender)> OnTerminate;
    bool FreeOnTerminate = false;

  protected:
    virtual void Execute() = 0;
    // For the destructor of a class whose Execute uses its own members: stops a thread
    // still running and waits for its end, before any of those members is destroyed.
    void EndBeforeDestruction();
    // The flag behind Terminated, for work that polls it without knowing the thread.
    const std::atomic<bool>& TerminatedFlag() const { return FTerminated; }
    // Runs Method on the user-interface thread; the worker waits until it has run.
    void Synchronize(const std::function<void()>& Method);
    // Runs Method on the user-interface thread later; the worker goes on at once. Calls
    // run in the order queued, Synchronize's among them, so one that the thread's end
    // follows has run before the end handler. An exception it throws is dropped.
    void Queue(std::function<void()> Method);

  private:
    void Run(const std::shared_ptr<struct TThreadEnd>& End);

    std::atomic<bool> FTerminated{false};
    bool FStarted = false;
    std::shared_ptr<struct TThreadEnd> FEnd;

    friend void StopAndWait(TThread* Worker);
};

// Ends a self-freeing worker that its owner holds by a non-owning pointer, on the
// user-interface thread: a worker never started is deleted; a running one is told to
// stop, its OnTerminate is dropped, and this waits (serving the queued calls) until the
// thread has really ended. Nothing of the owner runs afterwards.
void StopAndWait(TThread* Worker);

// Starts a thread running Body. Every thread of the program starts here, so that tests
// can make it fail through ThreadStartSeam as a system out of threads would.
std::thread StartThread(std::function<void()> Body);
// Called before each thread is started; it may throw (std::system_error, std::bad_alloc).
extern std::function<void()> ThreadStartSeam;

// Runs, on the calling (user-interface) thread, every call that workers have queued,
// waiting up to TimeoutMs for the first one. Returns whether it ran any.
bool CheckSynchronize(int TimeoutMs = 0);

// Called from a worker whenever it queues a call, so that an event loop can schedule
// CheckSynchronize. It runs before the call can be served, so a worker whose end has
// been seen is never inside it. May be empty; set it while no worker runs.
extern std::function<void()> WakeMainThread;

// Number of TThread objects that exist right now (for invariants and clean shutdown).
int LiveThreadCount();
