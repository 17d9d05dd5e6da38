#pragma once

#include <atomic>
#include <cstdint>

#include "engine/rows/rowJob.h"

// Computes image row I (counted from the top) into Row[0 .. Width). Stops at the first
// pixel that raises a floating-point fault, without storing it, and returns its column;
// returns Width when the row is complete. Once Abandon (this row is no longer wanted)
// or Stop (the render is no longer wanted) is set, the row is given up within
// AbandonInterval iterations, the pixel in progress unstored, and RowAbandoned
// returned. The calling thread must be in the render's floating-point mode.
std::int32_t RenderRow(const TRowJob& Job, std::uint32_t I, std::uint32_t* Row,
                       const std::atomic<bool>* Abandon = nullptr,
                       const std::atomic<bool>* Stop = nullptr);
