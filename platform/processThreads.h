#pragma once

// The threads this process has right now, as the system counts them (0 if it cannot).
int ThreadsOfThisProcess();
