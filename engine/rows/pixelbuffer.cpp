#include "engine/rows/pixelbuffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "platform/affinity.h"
#include "platform/streamingClear.h"

namespace {

// Sizes beyond what an object may span are refused before the allocator sees them
// (a sanitizer's allocator would abort on them instead of returning null).
constexpr std::size_t MaxPixels = std::numeric_limits<std::ptrdiff_t>::max() / 4;

void FillHeader(std::int32_t Width, std::int32_t Height, TBitmapInfo& Info) {
    Info.biSize = 40;
    Info.biWidth = Width;
    Info.biHeight = Height;
    Info.biPlanes = 1;
    Info.biBitCount = 32;
    Info.biCompression = 0;
    Info.biSizeImage = 0;
    Info.biXPelsPerMeter = 1;
    Info.biYPelsPerMeter = 1;
    Info.biClrUsed = 0;
    Info.biClrImportant = 0;
}

std::size_t PixelCount(std::int32_t Width, std::int32_t Height) {
    return static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
}

} // namespace

void PrepareBuffer(std::int32_t Width, std::int32_t Height, std::uint32_t*& Bits,
                   TBitmapInfo& Info) {
    const std::size_t Pixels = PixelCount(Width, Height);
    if (Bits != nullptr && Width >= 0 && Height >= 0 &&
        Pixels == PixelCount(Info.biWidth, Info.biHeight)) {
        // The block is cleared where it is: the pages of a new one would each fault on
        // their first write, on the render's path. Its lines are mostly in the caches of
        // the processors that computed the last picture, which compute the next one too;
        // with one processor they are all in its own cache.
        if (AllowedProcessorCount() > 1)
            ClearStreaming(Bits, Pixels);
        else
            std::fill_n(Bits, Pixels, 0u);
        FillHeader(Width, Height, Info);
        return;
    }
    ReleaseBuffer(Bits);
    if (Width < 0 || Height < 0) throw std::bad_alloc();
    if (Pixels > MaxPixels) throw std::bad_alloc();
    if (Pixels != 0) {
        // Zero-filled, so rows that a stopped render never reached show black.
        Bits = static_cast<std::uint32_t*>(std::calloc(Pixels, sizeof(std::uint32_t)));
        if (Bits == nullptr) throw std::bad_alloc();
    }
    FillHeader(Width, Height, Info);
}

void ReleaseBuffer(std::uint32_t*& Bits) {
    std::free(Bits);
    Bits = nullptr;
}
