#pragma once

#include <atomic>
#include <cstdint>

#include "engine/formulas/pairSteps.h"
#include "engine/formulas/pairStepsJulia2.h"
#include "engine/rows/rowJob.h"

// Whether the row can be computed two pixels at a time: Mandelbrot2 with the constant
// 0, where the shared squares make the paired steps pay, and Julia2, whose orbits are
// short where its interior is trapped, so that a lane that takes its next column inside
// the loop saves the cost of a call per pixel. Every other routine is throughput-bound
// on the x87 unit already and gains nothing from a second chain.
bool PairKernelApplies(const TRowJob& Job);

// RenderRow for a job that PairKernelApplies to, with the same results and the same
// contract: returns Width when the row is complete, the column of the first pixel that
// raises a floating-point fault (nothing from it on stored), or RowAbandoned when
// Abandon or AbandonRequested() is found set (they are looked at every AbandonInterval
// iterations; the pixels in progress are then not stored). Steps selects the inner loop of
// Mandelbrot2 and JuliaSteps that of Julia2 (the tests compare both).
std::int32_t RenderRowInPairs(const TRowJob& Job, std::uint32_t I, std::uint32_t* Row,
                              const std::atomic<bool>* Abandon, TPairStepsFunc Steps = PairStepsX87,
                              TJuliaPairStepsFunc JuliaSteps = JuliaPairStepsX87);
