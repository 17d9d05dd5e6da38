#pragma once

// Every thread count of the renders is decided here, from the processors the process may
// run on and what the system's limits still grant (platform/threadBudget).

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
