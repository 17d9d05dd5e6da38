#pragma once

#include <cstddef>
#include <cstdint>

// The 44-byte header that describes a pixel buffer: a 40-byte bitmap info header and
// one colour entry that is never written.
struct TBitmapInfo {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
    std::uint8_t bmiColors[4] = {0, 0, 0, 0};
};

static_assert(sizeof(TBitmapInfo) == 44);
static_assert(offsetof(TBitmapInfo, biWidth) == 4);
static_assert(offsetof(TBitmapInfo, biHeight) == 8);
static_assert(offsetof(TBitmapInfo, biPlanes) == 12);
static_assert(offsetof(TBitmapInfo, biBitCount) == 14);
static_assert(offsetof(TBitmapInfo, biCompression) == 16);
static_assert(offsetof(TBitmapInfo, biSizeImage) == 20);
static_assert(offsetof(TBitmapInfo, biXPelsPerMeter) == 24);
static_assert(offsetof(TBitmapInfo, biYPelsPerMeter) == 28);
static_assert(offsetof(TBitmapInfo, biClrUsed) == 32);
static_assert(offsetof(TBitmapInfo, biClrImportant) == 36);
static_assert(offsetof(TBitmapInfo, bmiColors) == 40);

// Releases the block Bits points to, allocates a zero-filled block of Width x Height
// 32-bit pixels (rows bottom-up) and fills the header. A block of as many pixels as
// Info gives (Bits and Info as the last call left them) is zero-filled and kept
// instead. A zero width or height allocates nothing and leaves Bits null. A failed
// allocation, or a negative or overflowing size, throws std::bad_alloc and leaves Bits
// null.
void PrepareBuffer(std::int32_t Width, std::int32_t Height, std::uint32_t*& Bits,
                   TBitmapInfo& Info);

// Row I, counted from the top, of a buffer of Height rows of Width pixels (stored
// bottom-up).
inline std::uint32_t* BufferRow(std::uint32_t* Bits, std::int32_t Width, std::int32_t Height,
                                std::int32_t I) {
    return Bits + static_cast<std::ptrdiff_t>(Height - 1 - I) * Width;
}
inline const std::uint32_t* BufferRow(const std::uint32_t* Bits, std::int32_t Width,
                                      std::int32_t Height, std::int32_t I) {
    return Bits + static_cast<std::ptrdiff_t>(Height - 1 - I) * Width;
}

// Releases a block handed out by PrepareBuffer and sets Bits to null.
void ReleaseBuffer(std::uint32_t*& Bits);
