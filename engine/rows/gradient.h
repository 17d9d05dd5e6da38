#pragma once

#include <cstddef>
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

// Samples one gradient at t values that never decrease, as a strip's columns do: the
// same colours as GradColor, but each sample goes on from the segment of the last one,
// so a strip costs its columns plus its stops rather than their product. Positions that
// do not ascend (or are not numbers) are sampled as GradColor does, from the first stop.
class TGradSweep {
  public:
    explicit TGradSweep(const TGrad& grad);
    TColor Color(long double t);

  private:
    const TGrad& FGrad;
    bool FAscending;
    std::size_t FSegment = 0;
};

// An independent copy, positions and colours bit for bit.
TGrad CopyGrad(const TGrad& source);

// The two built-in gradients: black-red-yellow-black, and black-white.
std::vector<TGrad> BuiltInGradients();
