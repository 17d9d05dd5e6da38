#pragma once

#include <chrono>
#include <functional>

#include "platform/thread.h"

// Serves the calls that workers queue, on this (the user-interface) thread, until Done
// holds; false once Seconds have passed without.
inline bool ServeUntil(const std::function<bool()>& Done, int Seconds = 60) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Deadline) return false;
        CheckSynchronize(10);
    }
    return true;
}
