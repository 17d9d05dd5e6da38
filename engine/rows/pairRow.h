#pragma once

#include <atomic>
#include <cstdint>

#include "engine/formulas/abandon.h"
#include "engine/formulas/pairSteps.h"
#include "engine/formulas/pairStepsJulia2.h"
#include "engine/rows/rowJob.h"

// Pixels computed between two looks at the fault flags. Their results wait in Escape
// until the whole stretch is known to be free of faults, so that nothing after a faulting
// pixel is ever stored although the two lanes finish their pixels out of order.
constexpr std::int32_t Stretch = 256;

// The escape step recorded for a pixel that never escapes.
constexpr std::uint32_t Inside = 0;

// One row of the paired kernel: its job, the inner loops, the row's y and the budget of
// iterations before the next look at the abandon flags.
struct TPairRow {
    const TRowJob& Job;
    TPairStepsFunc Steps;
    TJuliaPairStepsFunc JuliaSteps;
    long double Y;
    const std::atomic<bool>* Abandon; // the caller's flag, or none
    std::uint32_t Budget;             // iterations left before the next look at the flags
    std::uint32_t Escape[Stretch];

    // Counts Ran iterations off the budget; false when the row is to be given up.
    bool Spend(std::uint32_t Ran) {
        Budget -= Ran;
        if (Budget != 0) return true;
        Budget = AbandonInterval;
        return !Abandoned();
    }
    bool Abandoned() const {
        return AbandonRequested() ||
               (Abandon != nullptr && Abandon->load(std::memory_order_relaxed));
    }
};

// How ComputeJulia2Stretch ended.
enum class TStretchEnd { Computed, Abandoned, Plain };

// Escape steps of the Julia2 columns [From, To) of the row into C.Escape; Abandoned when
// the row is given up, Plain (nothing computed) where the lanes do not apply: a point or
// a constant beyond 64, which the caller computes the plain way.
TStretchEnd ComputeJulia2Stretch(TPairRow& C, std::int32_t From, std::int32_t To);
