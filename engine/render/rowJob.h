#pragma once

#include <cstdint>

#include "engine/formulas/formulas.h"
#include "engine/render/gradient.h"

// Everything one row of a render needs, fixed for the whole render.
struct TRowJob {
    TFormulaFunc Formula;
    std::uint32_t Iterations;
    long double XMin, YMin;
    long double SX, SY;
    long double X0, Y0;
    const TGrad* Grad;
    std::int32_t Width;
};

// Returned by RenderRow for a row given up because a flag was set.
constexpr std::int32_t RowAbandoned = -1;
