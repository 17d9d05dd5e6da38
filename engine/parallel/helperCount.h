#pragma once

// The number of helpers the pool starts: one per processor the process may run on (so
// that each keeps to a processor of its own), and none when it may run on one only: the
// worker then computes every row itself.
// Under a limit of threads per user or of address space, fewer: what the system still
// grants once the program's and the toolkit's own threads are counted.
int PoolHelperCount();
