#include "view/viewNavigation.h"

#include <cfenv>
#include <cmath>

#include "platform/fpu.h"

// Each operation is its own statement or the single argument of the next one, so the
// order of evaluation is the order written; none of them is left to the compiler.

namespace {

void ClearFaults() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

long double Add(long double A, long double B) {
    return FaultChecked(A + B);
}
long double Sub(long double A, long double B) {
    return FaultChecked(A - B);
}
long double Mul(long double A, long double B) {
    return FaultChecked(A * B);
}
long double Div(long double A, long double B) {
    return FaultChecked(A / B);
}

long double Ext(std::int32_t Value) {
    return static_cast<long double>(Value);
}

// The plane length of one pixel.
long double PixelSize(TAxis Axis, std::int32_t Size) {
    return Div(Sub(Axis.Max, Axis.Min), Ext(Size));
}

long double Centre(TAxis Axis) {
    return Div(Add(Axis.Min, Axis.Max), 2);
}

// Each bound b becomes Centre + (b - Centre) / or * ZoomFactor.
TAxis ScaleAbout(TAxis Axis, long double Centre, bool ZoomIn) {
    auto Scaled = [&](long double Bound) {
        const long double Distance = Sub(Bound, Centre);
        return Add(Centre, ZoomIn ? Div(Distance, ZoomFactor) : Mul(Distance, ZoomFactor));
    };
    const long double Min = Scaled(Axis.Min);
    return {Min, Scaled(Axis.Max)};
}

TAxis DragBounds(TAxis Axis, long double Pixel, std::int32_t Delta) {
    const long double Step = Mul(Ext(Delta), Pixel);
    const long double Min = Sub(Axis.Min, Step);
    return {Min, Sub(Axis.Max, Step)};
}

TAxis ZoomInBounds(TAxis Axis, long double Pixel, std::int32_t Lo, std::int32_t Hi) {
    const long double Min = Add(Axis.Min, Mul(Ext(Lo), Pixel));
    return {Min, Add(Axis.Min, Mul(Ext(Hi), Pixel))};
}

long double ZoomOutScale(TAxis Axis, std::int32_t Lo, std::int32_t Hi) {
    return Div(Sub(Axis.Max, Axis.Min), Ext(Hi - Lo));
}

TAxis ZoomOutBounds(TAxis Axis, long double Scale, std::int32_t Size, std::int32_t Lo,
                    std::int32_t Hi) {
    const long double Min = Sub(Axis.Min, Mul(Ext(Lo), Scale));
    return {Min, Add(Axis.Max, Mul(Ext(Size - Hi), Scale))};
}

} // namespace

TAxis PanAxis(TAxis Axis, bool TowardMax) {
    ClearFaults();
    const long double Step = Mul(0.2L, Sub(Axis.Max, Axis.Min));
    if (TowardMax) {
        const long double Min = Add(Axis.Min, Step);
        return {Min, Add(Axis.Max, Step)};
    }
    const long double Min = Sub(Axis.Min, Step);
    return {Min, Sub(Axis.Max, Step)};
}

TView ZoomView(TView View, bool ZoomIn) {
    ClearFaults();
    const long double Cx = Centre(View.X);
    const long double Cy = Centre(View.Y);
    const TAxis X = ScaleAbout(View.X, Cx, ZoomIn);
    return {X, ScaleAbout(View.Y, Cy, ZoomIn)};
}

TView DragView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t Dx,
               std::int32_t Dy) {
    ClearFaults();
    const long double Sx = PixelSize(View.X, Width);
    const long double Sy = PixelSize(View.Y, Height);
    const TAxis X = DragBounds(View.X, Sx, Dx);
    return {X, DragBounds(View.Y, Sy, Dy)};
}

TView ZoomInView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t L,
                 std::int32_t T, std::int32_t R, std::int32_t B) {
    ClearFaults();
    const long double Sx = PixelSize(View.X, Width);
    const long double Sy = PixelSize(View.Y, Height);
    const TAxis X = ZoomInBounds(View.X, Sx, L, R);
    return {X, ZoomInBounds(View.Y, Sy, T, B)};
}

TView ZoomOutView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t L,
                  std::int32_t T, std::int32_t R, std::int32_t B) {
    ClearFaults();
    // Unused but computed: their divisions are the first fault a picture without size raises.
    PixelSize(View.X, Width);
    PixelSize(View.Y, Height);
    const long double Kx = ZoomOutScale(View.X, L, R);
    const long double Ky = ZoomOutScale(View.Y, T, B);
    const TAxis X = ZoomOutBounds(View.X, Kx, Width, L, R);
    return {X, ZoomOutBounds(View.Y, Ky, Height, T, B)};
}

TAxis WheelAxis(TAxis Axis, std::int32_t Size, std::int32_t At, bool ZoomIn) {
    ClearFaults();
    // Px = Min + ((At * (Max - Min)) / Size).
    const long double P = Add(Axis.Min, Div(Mul(Ext(At), Sub(Axis.Max, Axis.Min)), Ext(Size)));
    auto Scaled = [ZoomIn](long double Distance) {
        return ZoomIn ? Div(Distance, ZoomFactor) : Mul(Distance, ZoomFactor);
    };
    const long double Min = Sub(P, Scaled(Sub(P, Axis.Min)));
    return {Min, Add(P, Scaled(Sub(Axis.Max, P)))};
}

TView WheelView(TView View, std::int32_t Width, std::int32_t Height, std::int32_t X, std::int32_t Y,
                bool ZoomIn) {
    const TAxis NewX = WheelAxis(View.X, Width, X, ZoomIn);
    return {NewX, WheelAxis(View.Y, Height, Y, ZoomIn)};
}

long double ProportionalExtent(std::int32_t Width, std::int32_t Height, std::int32_t Extent) {
    ClearFaults();
    const long double Ratio = Div(Ext(Height), Ext(Width));
    // nearbyint rounds in the current mode, round to nearest: halves go to even.
    return std::nearbyint(Mul(Ratio, Ext(Extent)));
}
