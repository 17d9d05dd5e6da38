#pragma once

#include <string>

// Every thread count of the program is decided here: the threads one render uses, the
// helpers of the pool that computes rows, and the threads the windowing toolkit's own
// pool may keep, from the processors the process may run on and what the system's limits
// still grant.

// How many threads one render uses, the worker included: 0 (the default) means one per
// processor the process may run on, 1 keeps the whole render on the worker. Read when a render
// starts.
void SetRenderThreadCount(int Count);
int RenderThreadCount();

// The thread count a render of Height rows, Width columns gets under the setting.
int RenderThreadsFor(int Width, int Height);

// The number of helpers the pool starts: one per processor the process may run on (so
// that each keeps to a processor of its own), and none when it may run on one only: the
// worker then computes every row itself.
// Under a limit of threads per user or of address space, fewer: what the system still
// grants once the program's and the toolkit's own threads are counted.
int PoolHelperCount();

// How many more threads the process can start under the system's limits: the threads
// of its real user (RLIMIT_NPROC counts every thread of every process of that user) and
// its address space (RLIMIT_AS, which each thread's stack takes a share of). Without
// either limit, or for a user the limits do not bind, it is unlimited.
struct TThreadBudget {
    bool Limited = false;
    long Left = 0; // threads that can still start, when Limited
};
TThreadBudget ThreadBudget();

// The most threads the windowing toolkit's own thread pool should keep (0: leave the
// toolkit's choice, one per processor). A toolkit thread that cannot start hangs the user
// interface, so where the budget has no room for a helper and a pool thread per
// processor, the pool is kept small and its room is left free.
int ToolkitPoolThreads();

// Tells the budget that the toolkit's pool holds Threads threads started already, which
// it keeps: they are counted among the process's threads from then on, so the helpers
// need leave room only for the pool's threads still to come.
void NoteToolkitPoolStarted(int Threads);

// How many row helpers the program may start now: the budget less the room the
// toolkit's threads and the program's own workers need (never below 0; large without a
// limit).
unsigned HelperThreadBudget();

// Empty when the program can start; otherwise one line for the user saying why not:
// too few threads left for its user, or too little address space for the toolkit.
// Called first thing at start-up: under an address-space limit it also keeps the
// memory allocator from reserving space for an arena per thread.
std::string StartProblem();
