#pragma once

#include <chrono>

// The numbers the threads of a render are tuned by, in one place: how long each kind of
// wait polls before it sleeps (see SpinUntil), and how far the helpers may run ahead of
// the rows shown. Each was measured with the benchmark; none changes a pixel.

// Synchronize, for its call to be run: a busy user-interface thread answers within
// microseconds, so polling spares the worker a sleep and a wake-up for each of its
// per-row calls.
inline constexpr std::chrono::microseconds SynchronizeSpin{100};

// The pool's lock, before sleeping on it.
inline constexpr std::chrono::microseconds PoolLockSpin{30};
// An idle helper, for work: the worker hands rows back in bursts, and waking a sleeping
// thread costs far more than the wait itself (most of a millisecond for a handful of
// helpers on a virtual machine).
inline constexpr std::chrono::microseconds PoolIdleSpin{100};
// An idle helper once a render is announced: longer than it takes to start the render's
// worker and have it register.
inline constexpr std::chrono::microseconds PoolRousedSpin{500};

// The worker, for a row that a helper computes: cheap rows follow each other within
// microseconds.
inline constexpr std::chrono::microseconds RowWaitSpin{60};
// Scratch rows per helper, and at least as many in all: enough to keep the helpers busy
// while the user-interface thread catches up with the progress (a millisecond or two,
// in which helpers on many processors may finish hundreds of rows), and to ride out slow
// rows.
inline constexpr int RowSlotsPerHelper = 32;
inline constexpr int MinRowSlots = 64;
