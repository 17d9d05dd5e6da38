#pragma once

#include <atomic>
#include <functional>
#include <memory>

// A worker thread in the manner the windows expect: created suspended, started with
// Resume, asked to stop with Terminate, reaching the user-interface thread only through
// Synchronize and OnTerminate, and optionally deleting itself when it ends.
class TThread {
  public:
    explicit TThread(bool CreateSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Resume();
    // Waits until the thread has ended, serving the queued calls meanwhile (call it on
    // the user-interface thread). A class whose Execute uses its own members calls
    // Terminate and WaitFor in its destructor, before those members are destroyed.
    void WaitFor();
    void Terminate() { FTerminated.store(true, std::memory_order_relaxed); }
    bool Terminated() const { return FTerminated.load(std::memory_order_relaxed); }

    // Runs on the user-interface thread after Execute has returned (or was skipped).
    std::function<void(TThread* Sender)> OnTerminate;
    bool FreeOnTerminate = false;

  protected:
    virtual void Execute() = 0;
    // The flag behind Terminated, for work that polls it without knowing the thread.
    const std::atomic<bool>& TerminatedFlag() const { return FTerminated; }
    // Runs Method on the user-interface thread; the worker waits until it has run.
    void Synchronize(const std::function<void()>& Method);

  private:
    void Run(const std::shared_ptr<struct TThreadEnd>& End);

    std::atomic<bool> FTerminated{false};
    bool FStarted = false;
    std::shared_ptr<struct TThreadEnd> FEnd;
};

// Runs, on the calling (user-interface) thread, every call that workers have queued,
// waiting up to TimeoutMs for the first one. Returns whether it ran any.
bool CheckSynchronize(int TimeoutMs = 0);

// Called from a worker whenever it queues a call, so that an event loop can schedule
// CheckSynchronize. May be empty; set it while no worker runs.
extern std::function<void()> WakeMainThread;

// Number of TThread objects that exist right now (for invariants and clean shutdown).
int LiveThreadCount();
