#pragma once

#include <cstdint>
#include <vector>

// A canvas colour: red in the low byte, then green, then blue.
using TColor = std::uint32_t;

// A gradient: stops at ascending positions from 0 to 1, one colour per stop.
struct TGrad {
    std::vector<long double> Positions;
    std::vector<TColor> Colors;
};

// Samples the gradient at t as a canvas colour (red in the low byte).
TColor GradColor(const TGrad& grad, long double t);

// Samples the gradient at t as a pixel of the render buffer (blue in the low byte,
// red in bits 16 to 23, fourth byte 0xFF).
std::uint32_t GradPixel(const TGrad& grad, long double t);

// An independent copy, positions and colours bit for bit.
TGrad CopyGrad(const TGrad& source);

// The two built-in gradients: black-red-yellow-black, and black-white.
std::vector<TGrad> BuiltInGradients();
