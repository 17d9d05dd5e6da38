#pragma once

#include <string>
#include <vector>

// The one-processor baseline of a scene, timed in a process of its own kept to one
// processor, as a program started under `taskset -c K` would render it: this program
// run again with OneCpuOption (and the index of the processor among those it may run
// on, the first by default), which prints one OneCpuLine per render. Returns the
// seconds of that render, or a negative value if the process failed.
constexpr const char* OneCpuOption = "--one-cpu";
constexpr const char* OneCpuLine = "one-cpu seconds:";
double OneCpuSeconds(const std::string& Scene, bool WithProgress);

// The same render (with a progress bar) in Count such processes at once, each kept to
// a processor of its own: what the machine gives when that many processors work at
// once, with no sharing between them. Returns the seconds of each, or an empty list if
// a process failed.
std::vector<double> OneCpuSecondsAtOnce(const std::string& Scene, int Count);

// How many of this process's threads the program keeps to a processor that another of
// them is also kept to (a set the whole process is kept to does not count).
int ThreadsSharingAProcessor();
