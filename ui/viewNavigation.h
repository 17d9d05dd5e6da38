#pragma once

#include <cstdint>

// The plane arithmetic of panning and zooming, one axis at a time, in 80-bit extended
// precision and in the order written. None of it checks for faults: callers run it
// inside FpuChecked, which turns a division by zero, an overflow or an invalid operation
// into the error shown to the user before anything is written.

// The two bounds of one axis of the view: the plane value at the first and at the far
// edge of the picture.
struct TAxis {
    long double Min;
    long double Max;
};

// Both bounds moved by a fifth of the axis' length, toward Max or away from it.
TAxis PanAxis(TAxis Axis, bool TowardMax);

// Each bound's distance from the axis' centre divided (zoom in) or multiplied (zoom
// out) by 1.2, so that one step each way restores the bounds.
TAxis ZoomAxis(TAxis Axis, bool ZoomIn);

// Both bounds moved back by Delta pixels of a picture Size pixels long on this axis, so
// that the content follows the pointer.
TAxis DragAxis(TAxis Axis, std::int32_t Size, std::int32_t Delta);

// The pixels Lo..Hi of a picture Size pixels long become the whole axis.
TAxis ZoomInAxis(TAxis Axis, std::int32_t Size, std::int32_t Lo, std::int32_t Hi);

// The whole axis shrinks into the pixels Lo..Hi of a picture Size pixels long: the new
// axis is the one in which the old one covers exactly Lo..Hi.
TAxis ZoomOutAxis(TAxis Axis, std::int32_t Size, std::int32_t Lo, std::int32_t Hi);

// The rubber band's height for a width of Extent pixels with the proportions of a
// Width x Height picture, rounded half to even (a long double to be converted only
// after the fault check: a zero Width gives no number).
long double ProportionalExtent(std::int32_t Width, std::int32_t Height, std::int32_t Extent);
