#pragma once

// The number of helpers the pool starts: one per processor the process may run on (so
// that each keeps to a processor of its own), and none when it may run on one only: the
// worker then computes every row itself.
//
// This is the one place that decides the count. A budget of threads that the system
// grants (its limit of processes per user, less the threads already running) belongs
// here, as a further bound.
int PoolHelperCount();
