#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "view/view.h"

// The slideshow's pace, its sequences, and its choice of where to zoom next.

// A new picture is started SlideTickMs after the last one has slid in; it slides in by
// SlideStepPixels every SlideStepMs once rendered.
constexpr int SlideTickMs = 200;
constexpr int SlideStepMs = 100;
constexpr int SlideStepPixels = 40;

// A sequence starts at SequenceStartView with SequenceIterations and zooms into it
// SlidesPerSequence times, each picture with IterationsPerSlide more than the last.
// A frame of NewSequenceFrame makes the next picture start a new sequence.
constexpr TView SequenceStartView = {{-2.0L, 2.0L}, {-2.0L, 2.0L}};
constexpr std::int32_t SequenceIterations = 100;
constexpr std::int32_t IterationsPerSlide = 20;
constexpr std::int32_t SlidesPerSequence = 14;
constexpr std::int32_t NewSequenceFrame = 16;

// Whether the picture after the one of number Frame (counted from 0, the first of its
// sequence) starts a new sequence. Compared as unsigned: a negative count starts one too.
constexpr bool StartsNewSequence(std::int32_t Frame) {
    return static_cast<std::uint32_t>(Frame) >= static_cast<std::uint32_t>(SlidesPerSequence);
}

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
