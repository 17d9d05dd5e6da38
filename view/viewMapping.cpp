#include "view/viewMapping.h"

#include <cfenv>
#include <cmath>
#include <cstddef>

namespace {

std::vector<int> SourcePixels(TAxis From, TAxis To, int Size) {
    std::vector<int> Source(static_cast<std::size_t>(Size), -1);
    const long double FromPixel = (From.Max - From.Min) / Size;
    const long double ToPixel = (To.Max - To.Min) / Size;
    if (!std::isnormal(FromPixel) || !std::isfinite(ToPixel)) return Source;
    for (int P = 0; P < Size; ++P) {
        const long double Plane = To.Min + (P + 0.5L) * ToPixel;
        const long double U = std::floor((Plane - From.Min) / FromPixel);
        if (U >= 0 && U < Size) Source[static_cast<std::size_t>(P)] = static_cast<int>(U);
    }
    return Source;
}

} // namespace

TPixelMapping MapPixels(const TView& From, const TView& To, int W, int H) {
    // The flags must not reach the arithmetic that reports faults.
    std::fenv_t Kept;
    std::feholdexcept(&Kept);
    TPixelMapping Mapping{SourcePixels(From.X, To.X, W), SourcePixels(From.Y, To.Y, H)};
    std::fesetenv(&Kept);
    return Mapping;
}
