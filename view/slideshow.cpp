#include "view/slideshow.h"

#include "engine/rows/pixelbuffer.h"

bool IsBrightPixel(std::uint32_t Pixel) {
    return ((Pixel >> 16) & 0xFF) > 180 || ((Pixel >> 8) & 0xFF) > 180 || (Pixel & 0xFF) > 180;
}

std::optional<TPixelPlace> ChooseBrightPixel(const std::uint32_t* Bits, std::int32_t W,
                                             std::int32_t H, const TRandomBelow& RandomBelow) {
    if (!Bits || W <= 0 || H <= 0) return std::nullopt;
    auto At = [&](std::int32_t X, std::int32_t Y) { return BufferRow(Bits, W, H, Y)[X]; };
    const std::uint64_t Draws = static_cast<std::uint64_t>(W) * static_cast<std::uint64_t>(H);
    for (std::uint64_t Draw = 0; Draw < Draws; ++Draw) {
        const auto X = static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(W)));
        const auto Y = static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(H)));
        if (IsBrightPixel(At(X, Y))) return TPixelPlace{X, Y};
    }
    // Bright pixels are rare or absent: draw among those there are, in reading order.
    std::uint32_t Bright = 0;
    for (std::int32_t Y = 0; Y < H; ++Y)
        for (std::int32_t X = 0; X < W; ++X)
            Bright += IsBrightPixel(At(X, Y)) ? 1 : 0;
    if (Bright == 0) return std::nullopt;
    std::uint32_t Pick = RandomBelow(Bright);
    for (std::int32_t Y = 0; Y < H; ++Y)
        for (std::int32_t X = 0; X < W; ++X)
            if (IsBrightPixel(At(X, Y)) && Pick-- == 0) return TPixelPlace{X, Y};
    return std::nullopt;
}

TView NextSlideView(const TView& View, TPixelPlace Place, std::int32_t W, std::int32_t H) {
    const long double Width = View.X.Max - View.X.Min;
    const long double Height = View.Y.Max - View.Y.Min;
    const long double X = Place.X;
    const long double Y = Place.Y;
    // Both edges start from the old near edge, in exactly this order of operations.
    TView Next;
    Next.X.Min = (View.X.Min - Width / 6) + X * (Width / W);
    Next.X.Max = (Width / 6 + View.X.Min) + X * (Width / W);
    Next.Y.Min = (View.Y.Min - Height / 6) + Y * (Height / H);
    Next.Y.Max = (Height / 6 + View.Y.Min) + Y * (Height / H);
    return Next;
}
