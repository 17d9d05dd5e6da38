#pragma once

// The number of processors the process may run on (the affinity mask that taskset or a
// container sets, as its main thread holds it), at least 1.
int AllowedProcessorCount();

// Keeps the calling thread on one processor: the Index-th of those the process may run
// on (the main thread's mask, counted round, so any index is valid). Does nothing where that cannot
// be done.
void KeepThreadOnProcessor(unsigned Index);
