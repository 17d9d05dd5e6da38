#pragma once

// Keeps the calling thread on one processor: the Index-th of those the process may run
// on (counted round, so any index is valid). Does nothing where that cannot be done.
void KeepThreadOnProcessor(unsigned Index);
