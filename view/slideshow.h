#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "view/view.h"

// The slideshow's choice of where to zoom next, and the view it zooms to.

// A pixel of a picture: column X, row Y counted from the top.
struct TPixelPlace {
    std::int32_t X;
    std::int32_t Y;
    bool operator==(const TPixelPlace&) const = default;
};

// A random integer in 0 .. Below - 1 (Below > 0).
using TRandomBelow = std::function<std::uint32_t(std::uint32_t Below)>;

// Whether one of the pixel's red, green and blue components exceeds 180.
bool IsBrightPixel(std::uint32_t Pixel);

// Picks a random bright pixel of a bottom-up W x H buffer: at most W x H draws of a
// place (column, then row), then one uniform draw among all bright pixels in reading
// order. None when the picture has no bright pixel.
std::optional<TPixelPlace> ChooseBrightPixel(const std::uint32_t* Bits, std::int32_t W,
                                             std::int32_t H, const TRandomBelow& RandomBelow);

// The view a third of View's size in each direction, centred on the point sampled for
// pixel Place of a W x H picture of View.
TView NextSlideView(const TView& View, TPixelPlace Place, std::int32_t W, std::int32_t H);
