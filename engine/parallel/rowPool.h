#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/parallel/rowSource.h"

// The one set of helper threads that computes rows for every running render. Started
// on first use with one helper per processor the process may run on (see
// PoolHelperCount; fewer if the system refuses threads), it takes rows from the
// registered renders in turn, one row at a time, so that two renders running together
// share the helpers fairly. It ends at program exit, before static destruction, or
// earlier through EndRendering.
//
// Each helper keeps to a processor of its own. Left to the scheduler, helpers woken
// together were often queued behind one another on one processor for a whole time slice
// (milliseconds, longer than a small render), while other processors stayed idle.
//
// One lock guards the pool and the hand-out state of every registered render: the pool
// takes it for each call it makes on a TRowSource (but Compute), and nothing else
// takes it.
class TRowPool {
  public:
    static TRowPool& Instance();

    // A render is about to register: sleeping helpers are woken now (the first to wake
    // wakes the others), to poll for work for a while rather than be woken one by one
    // once the render is there. Does nothing before the helpers have been started.
    void Rouse();
    // Adds Rows to the renders served, starting the helpers if none run yet.
    void Register(TRowSource& Rows);
    // Closes Rows, removes it and waits until no helper computes a row of it any more.
    void Unregister(TRowSource& Rows);

    // The render's own side, each under the lock: TRowSource's member of that name.
    bool TakeOwn(TRowSource& Rows, std::int64_t Row);
    // Also wakes a helper when Rows then has a row to hand out.
    void ReleaseBefore(TRowSource& Rows, std::int64_t Row);
    void NoteFault(TRowSource& Rows, std::int64_t Row);

    // Closes every registered render (their rows in progress are given up), then ends
    // every helper; a later Register starts a new set.
    void End();
    // Helpers running now.
    int HelperCount();

  private:
    TRowPool() = default;
    void StartHelpers();
    void Help(unsigned Index);
    TRowSource* NextWithRow();
    // Locks the mutex, spinning a little first: it is held for a few instructions at a
    // time, and a thread that sleeps on it waits for a wake-up far longer than that.
    void Lock(std::unique_lock<std::mutex>& Held);
    // Under the lock: a render has a row to hand out. Returns whether a helper sleeps,
    // to be woken once the lock is released.
    bool RowsAvailable();
    void WakeOne();
    bool AnyWithRow() const;
    // Under the lock on entry and return: waits until rows may have become available,
    // polling briefly before it sleeps.
    void WaitForWork(std::unique_lock<std::mutex>& Held);

    std::mutex FMutex;
    // Counts the times rows became available (changed under the lock); idle helpers
    // poll it, then sleep on it, outside the lock.
    std::atomic<std::uint32_t> FWorkCount{0};
    int FSleeping = 0;             // helpers asleep on FWorkCount
    std::condition_variable FIdle; // a render's last helper has left it
    std::vector<TRowSource*> FRenders;
    std::size_t FNextRender = 0; // where the turn-taking continues
    std::vector<std::thread> FHelpers;
    bool FStarted = false;
    bool FEnding = false;
    bool FWakeAll = false; // the next helper to wake from sleep wakes the others
    std::chrono::steady_clock::time_point FRousedUntil; // idle helpers poll until then
};

// Ends rendering at program exit: every render still in progress is told to stop, its
// rows in progress are given up, and then the helpers end (TRowPool::End). It also runs
// on its own when the process exits, however it exits.
void EndRendering();
