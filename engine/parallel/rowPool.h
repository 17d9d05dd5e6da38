#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TParallelRows;

// The one set of helper threads that computes rows for every running render. Started
// on first use with one helper per core (fewer if the system refuses threads), it takes
// rows from the registered renders in turn, one row at a time, so that two renders
// running together share the helpers fairly. It ends at program exit, before static
// destruction, or earlier through EndRowPool.
//
// Each helper keeps to a processor of its own. Left to the scheduler, helpers woken
// together were often queued behind one another on one processor for a whole time slice
// (milliseconds, longer than a small render), while other processors stayed idle.
class TRowPool {
  public:
    static TRowPool& Instance();

    // Adds Rows to the renders served, starting the helpers if none run yet.
    void Register(TParallelRows* Rows);
    // Removes Rows and waits until no helper computes a row of it any more.
    void Unregister(TParallelRows* Rows);
    // Wakes a helper: Rows has a row to hand out (called with Mutex held).
    void RowsAvailable() {
        FWorkCount.fetch_add(1, std::memory_order_relaxed);
        FWorkCount.notify_one();
    }

    // Ends every helper; a later Register starts a new set.
    void End();
    // Helpers running now.
    int HelperCount();

    // Guards the pool and the hand-out state of every registered render.
    std::mutex Mutex;

  private:
    TRowPool() = default;
    void StartHelpers();
    void Help(unsigned Index);
    TParallelRows* NextWithRow();

    // Counts the times rows became available (changed under Mutex); idle helpers sleep
    // on it outside the mutex.
    std::atomic<std::uint32_t> FWorkCount{0};
    std::condition_variable FIdle; // a render's last helper has left it
    std::vector<TParallelRows*> FRenders;
    std::size_t FNextRender = 0; // where the turn-taking continues
    std::vector<std::thread> FHelpers;
    bool FStarted = false;
    bool FEnding = false;
};

// Locks the pool's mutex, spinning a little first: it is held for a few instructions at a
// time, and a thread that sleeps on it waits for a wake-up far longer than that.
void LockBriefly(std::unique_lock<std::mutex>& Lock);

// Ends the pool's helpers (at program exit, after every render has ended).
void EndRowPool();
