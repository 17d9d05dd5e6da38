#include "engine/rows/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

struct TChannels {
    std::uint32_t Red, Green, Blue;
};

TChannels ChannelsOf(TColor Color) {
    return {Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF};
}

std::uint32_t MixChannel(std::uint32_t A, std::uint32_t B, long double K) {
    const long double V = static_cast<long double>(A) * (1 - K) + static_cast<long double>(B) * K;
    // Halves to even, as nearbyint in the default rounding mode. rint rounds the same
    // way and differs only in raising the inexact flag, which nothing checks; it is a
    // single instruction, where nearbyint saves and restores the whole FPU environment,
    // which at three calls per pixel was the largest cost of a shallow render.
    return static_cast<std::uint32_t>(std::rint(V)) & 0xFF;
}

TChannels Mix(TColor From, TColor To, long double K) {
    const TChannels A = ChannelsOf(From), B = ChannelsOf(To);
    return {MixChannel(A.Red, B.Red, K), MixChannel(A.Green, B.Green, K),
            MixChannel(A.Blue, B.Blue, K)};
}

// A stop position that the sampler can subtract from any other without overflow.
bool Tame(long double Position) {
    return std::islessequal(std::fabs(Position), std::numeric_limits<long double>::max() / 2);
}

// The render worker ends at the first floating-point fault flag, so calls outside the
// sampler's precondition (t NaN or off the axis, wild positions, a zero-width segment,
// fewer than two stops) must raise none: they get the colour of a nearby stop, the
// comparisons are the quiet ones, and nothing is divided unless the quotient is known
// to lie in 0..1.
// The search for t's segment starts at segment First (and sets it to the segment found);
// that is the first one containing t whenever no segment before First does.
TChannels Sample(const TGrad& grad, long double t, std::size_t& First) {
    const std::size_t n = std::min(grad.Positions.size(), grad.Colors.size());
    if (n == 0) return {0, 0, 0};
    if (n == 1 || std::isnan(t)) return ChannelsOf(grad.Colors[0]);
    const long double* P = grad.Positions.data();
    for (std::size_t i = First; i + 1 < n; ++i) {
        if (std::islessequal(P[i], t) && std::islessequal(t, P[i + 1])) {
            First = i;
            if (!Tame(P[i]) || !Tame(P[i + 1]) || P[i + 1] == P[i])
                return ChannelsOf(grad.Colors[i]);
            return Mix(grad.Colors[i], grad.Colors[i + 1], (t - P[i]) / (P[i + 1] - P[i]));
        }
    }
    return ChannelsOf(std::isless(t, P[0]) ? grad.Colors[0] : grad.Colors[n - 1]);
}

TChannels Sample(const TGrad& grad, long double t) {
    std::size_t First = 0;
    return Sample(grad, t, First);
}

TColor CanvasColor(TChannels C) {
    return C.Red | (C.Green << 8) | (C.Blue << 16);
}

// Ascending, with no position that is not a number.
bool Ascending(const std::vector<long double>& Positions) {
    for (std::size_t i = 0; i + 1 < Positions.size(); ++i)
        if (!std::islessequal(Positions[i], Positions[i + 1])) return false;
    return Positions.empty() || !std::isnan(Positions[0]);
}

} // namespace

TColor GradColor(const TGrad& grad, long double t) {
    return CanvasColor(Sample(grad, t));
}

// With ascending positions, a segment before the last one found holds no t at or beyond
// the last t: it ends before that t (it cannot begin after it), so the search may go on
// from the last segment found.
TGradSweep::TGradSweep(const TGrad& grad) : FGrad(grad), FAscending(Ascending(grad.Positions)) {}

TColor TGradSweep::Color(long double t) {
    if (!FAscending) return GradColor(FGrad, t);
    return CanvasColor(Sample(FGrad, t, FSegment));
}

std::uint32_t GradPixel(const TGrad& grad, long double t) {
    const TChannels C = Sample(grad, t);
    return C.Blue | (C.Green << 8) | (C.Red << 16) | 0xFF000000u;
}

TGrad CopyGrad(const TGrad& source) {
    TGrad Copy;
    Copy.Positions.assign(source.Positions.begin(), source.Positions.end());
    Copy.Colors.assign(source.Colors.begin(), source.Colors.end());
    return Copy;
}

std::vector<TGrad> BuiltInGradients() {
    return {
        {{0.0L, 0.5L, 0.99L, 1.0L}, {0x000000, 0x0000FF, 0x00FFFF, 0x000000}},
        {{0.0L, 1.0L}, {0x000000, 0xFFFFFF}},
    };
}
