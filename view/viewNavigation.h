#pragma once

#include <cstdint>

#include "view/view.h"

// The plane arithmetic of panning and zooming, in 80-bit extended precision and in the
// order written. Every operation is checked as it is done: the first division by zero,
// overflow or invalid operation throws EMathError with its message, before anything
// is returned, so a later fault that the first one caused (0 * inf) never hides it.
// The functions on a whole view compute in the order of their step: the plane size of
// a pixel (or the centre) of both axes first, then the bounds, x before y.

// The view's enlargement per zoom step, for the zoom buttons and the wheel alike.
constexpr long double ZoomFactor = 1.2L;

// Both bounds moved by a fifth of the axis' length, toward Max or away from it.
TAxis PanAxis(TAxis Axis, bool TowardMax);

// Each bound's distance from its axis' centre divided (zoom in) or multiplied (zoom out)
// by ZoomFactor, so that one step each way restores the bounds. Both centres first, then
// the bounds.
TView ZoomView(TView View, bool ZoomIn);

// The bounds moved back by Dx columns and Dy rows of a Width x Height picture, so that
// the content follows the pointer.
TView DragView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t Dx,
               std::int32_t Dy);

// The columns L..R and rows T..B of a Width x Height picture become the view.
TView ZoomInView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t L,
                 std::int32_t T, std::int32_t R, std::int32_t B);

// The whole view shrinks into the columns L..R and rows T..B of a Width x Height
// picture: the new view is the one in which the old one covers exactly that rectangle.
// The pixel sizes, then the scales of both axes, then the bounds.
TView ZoomOutView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t L,
                  std::int32_t T, std::int32_t R, std::int32_t B);

// One wheel notch at pixel At of a picture Size pixels long: the plane point of that
// pixel stays, and the bounds' distances from it are divided (zoom in) or multiplied
// (zoom out) by ZoomFactor.
TAxis WheelAxis(TAxis Axis, std::int32_t Size, std::int32_t At, bool ZoomIn);
// The x axis completely, then the y axis.
TView WheelView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t X, std::int32_t Y,
                bool ZoomIn);

// The rubber band's height for a width of Extent pixels with the proportions of a
// Width x Height picture, rounded half to even.
long double ProportionalExtent(std::int32_t Width, std::int32_t Height, std::int32_t Extent);
