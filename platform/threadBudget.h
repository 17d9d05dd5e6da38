#pragma once

#include <string>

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
