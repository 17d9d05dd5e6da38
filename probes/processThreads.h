#pragma once

#include <string>
#include <vector>

// The threads this process has right now, as the system counts them (0 if it cannot).
int ThreadsOfThisProcess();

// The processors each thread of this process may run on, as the system lists them
// ("0-3,8"); the process's own set (its main thread's) comes first.
std::vector<std::string> ProcessorsOfEachThread();
