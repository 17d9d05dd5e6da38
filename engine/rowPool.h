#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class TParallelRows;

// The one set of helper threads that computes rows for every running render. Started
// on first use with one helper per core (fewer if the system refuses threads), it takes
// rows from the registered renders in turn, one row at a time, so that two renders
// running together share the helpers fairly. It ends at program exit, before static
// destruction, or earlier through EndRowPool.
class TRowPool {
  public:
    static TRowPool& Instance();

    // Adds Rows to the renders served, starting the helpers if none run yet.
    void Register(TParallelRows* Rows);
    // Removes Rows and waits until no helper computes a row of it any more.
    void Unregister(TParallelRows* Rows);
    // Wakes a helper: Rows has a row to hand out (called with Mutex held).
    void RowsAvailable() { FWork.notify_one(); }

    // Ends every helper; a later Register starts a new set.
    void End();
    // Helpers running now.
    int HelperCount();

    // Guards the pool and the hand-out state of every registered render.
    std::mutex Mutex;

  private:
    TRowPool() = default;
    void StartHelpers();
    void Help();
    TParallelRows* NextWithRow();

    std::condition_variable FWork;
    std::condition_variable FIdle; // a render's last helper has left it
    std::vector<TParallelRows*> FRenders;
    std::size_t FNextRender = 0; // where the turn-taking continues
    std::vector<std::thread> FHelpers;
    bool FStarted = false;
    bool FEnding = false;
};

// Ends the pool's helpers (at program exit, after every render has ended).
void EndRowPool();
