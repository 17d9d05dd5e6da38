#pragma once

#include <cstdint>

#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"

class TColourTable;

// Everything one row of a render needs, fixed for the whole render.
struct TRowJob {
    TFormulaFunc Formula;
    std::uint32_t Iterations;
    long double XMin, YMin;
    long double SX, SY;
    long double X0, Y0;
    const TGrad* Grad;
    std::int32_t Width;
    // The plane x of columns 0 .. ColumnsMapped - 1, worked out once for every row (see
    // MapColumns); the columns from there on map their x pixel by pixel.
    const long double* ColumnX = nullptr;
    std::int32_t ColumnsMapped = 0;
    // The pixels of the escape fractions, in place of GradPixel when set.
    const TColourTable* Colours = nullptr;
};

// Returned by RenderRow for a row given up because a flag was set.
constexpr std::int32_t RowAbandoned = -1;
