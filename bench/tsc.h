#pragma once

#include <cstdint>

// The time-stamp counter: a count at a fixed rate, whatever the core's clock does.
std::uint64_t ReadTsc();

// Counter ticks per second, measured against the steady clock.
double TscHz();
