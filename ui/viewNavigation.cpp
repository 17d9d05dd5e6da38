#include "ui/viewNavigation.h"

#include <cmath>

// These stay out of line on purpose: a call the compiler cannot see into is what keeps
// the arithmetic between FpuChecked's clearing and testing of the fault flags.

namespace {

// The plane length of one pixel; computed even where the caller needs only other
// values, as its division is the first fault a picture without size raises.
long double PixelSize(TAxis Axis, std::int32_t Size) {
    return (Axis.Max - Axis.Min) / static_cast<long double>(Size);
}

} // namespace

TAxis PanAxis(TAxis Axis, bool TowardMax) {
    const long double Step = 0.2L * (Axis.Max - Axis.Min);
    if (TowardMax) return {Axis.Min + Step, Axis.Max + Step};
    return {Axis.Min - Step, Axis.Max - Step};
}

TAxis ZoomAxis(TAxis Axis, bool ZoomIn) {
    const long double Centre = (Axis.Min + Axis.Max) / 2;
    if (ZoomIn) return {Centre + (Axis.Min - Centre) / 1.2L, Centre + (Axis.Max - Centre) / 1.2L};
    return {Centre + (Axis.Min - Centre) * 1.2L, Centre + (Axis.Max - Centre) * 1.2L};
}

TAxis DragAxis(TAxis Axis, std::int32_t Size, std::int32_t Delta) {
    const long double Step = static_cast<long double>(Delta) * PixelSize(Axis, Size);
    return {Axis.Min - Step, Axis.Max - Step};
}

TAxis ZoomInAxis(TAxis Axis, std::int32_t Size, std::int32_t Lo, std::int32_t Hi) {
    const long double Pixel = PixelSize(Axis, Size);
    return {Axis.Min + static_cast<long double>(Lo) * Pixel,
            Axis.Min + static_cast<long double>(Hi) * Pixel};
}

TAxis ZoomOutAxis(TAxis Axis, std::int32_t Size, std::int32_t Lo, std::int32_t Hi) {
    // Volatile, so that the division is not dropped as unused.
    volatile long double Pixel = PixelSize(Axis, Size);
    static_cast<void>(Pixel);
    const long double Scale = (Axis.Max - Axis.Min) / static_cast<long double>(Hi - Lo);
    return {Axis.Min - static_cast<long double>(Lo) * Scale,
            Axis.Max + static_cast<long double>(Size - Hi) * Scale};
}

long double ProportionalExtent(std::int32_t Width, std::int32_t Height, std::int32_t Extent) {
    const long double Ratio = static_cast<long double>(Height) / static_cast<long double>(Width);
    // nearbyint rounds in the current mode, round to nearest: halves go to even.
    return std::nearbyint(Ratio * static_cast<long double>(Extent));
}
