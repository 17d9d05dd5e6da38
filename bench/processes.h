#pragma once

#include <string>

// The one-processor baseline of a scene, timed in a process of its own kept to one
// processor, as a program started under `taskset -c K` would render it: this program
// run again with OneCpuOption, which prints one OneCpuLine per render. Returns the
// seconds of that render, or a negative value if the process failed.
constexpr const char* OneCpuOption = "--one-cpu";
constexpr const char* OneCpuLine = "one-cpu seconds:";
double OneCpuSeconds(const std::string& Scene, bool WithProgress);

// Keeps the calling process to the first processor it may run on.
void KeepProcessOnOneProcessor();

// How many of this process's threads the program keeps to a processor that another of
// them is also kept to (a set the whole process is kept to does not count).
int ThreadsSharingAProcessor();
