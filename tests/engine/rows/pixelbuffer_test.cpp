#include "engine/rows/pixelbuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace {

// The header as the bitmap call reads it: 40 bytes of fields, little-endian, then the
// colour entry, which PrepareBuffer leaves as it was.
std::vector<unsigned char> ExpectedHeader(std::int32_t W, std::int32_t H, unsigned char Color) {
    std::vector<unsigned char> Bytes(44, 0);
    auto Put = [&](std::size_t Offset, std::uint32_t Value, int Size) {
        for (int b = 0; b < Size; ++b)
            Bytes[Offset + b] = (Value >> (8 * b)) & 0xFF;
    };
    Put(0, 40, 4);
    Put(4, static_cast<std::uint32_t>(W), 4);
    Put(8, static_cast<std::uint32_t>(H), 4);
    Put(12, 1, 2);
    Put(14, 32, 2);
    Put(24, 1, 4);
    Put(28, 1, 4);
    for (int b = 40; b < 44; ++b)
        Bytes[b] = Color;
    return Bytes;
}

std::vector<unsigned char> BytesOf(const TBitmapInfo& Info) {
    std::vector<unsigned char> Bytes(sizeof Info);
    std::memcpy(Bytes.data(), &Info, sizeof Info);
    return Bytes;
}

struct TSize {
    std::int32_t W, H;
};

void PrintTo(const TSize& S, std::ostream* Out) {
    *Out << S.W << " x " << S.H;
}

class BufferSize : public testing::TestWithParam<TSize> {};

TEST_P(BufferSize, AllocatesZeroedPixelsAndFillsTheHeader) {
    const TSize S = GetParam();
    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    std::memset(static_cast<void*>(&Info), 0xAB,
                sizeof Info); // every field overwritten but the colour entry
    PrepareBuffer(S.W, S.H, Bits, Info);
    EXPECT_EQ(BytesOf(Info), ExpectedHeader(S.W, S.H, 0xAB));
    const std::size_t Pixels = static_cast<std::size_t>(S.W) * S.H;
    if (Pixels == 0) {
        EXPECT_EQ(Bits, nullptr);
    } else {
        ASSERT_NE(Bits, nullptr);
        for (std::size_t p = 0; p < Pixels; ++p)
            ASSERT_EQ(Bits[p], 0u) << p;
        Bits[Pixels - 1] = 0xFFFFFFFF; // the whole block is ours to write
    }
    ReleaseBuffer(Bits);
    EXPECT_EQ(Bits, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, BufferSize,
                         testing::Values(TSize{486, 435}, TSize{1, 1}, TSize{1, 7}, TSize{0, 5},
                                         TSize{5, 0}, TSize{0, 0}, TSize{70000, 1}));

TEST(PixelBuffer, ReplacesTheOldBlock) {
    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    PrepareBuffer(3, 2, Bits, Info);
    Bits[0] = 7;
    PrepareBuffer(4, 4, Bits, Info); // releases the first block (the sanitizers watch)
    ASSERT_NE(Bits, nullptr);
    EXPECT_EQ(Bits[0], 0u);
    PrepareBuffer(0, 4, Bits, Info);
    EXPECT_EQ(Bits, nullptr);
    EXPECT_EQ(Info.biWidth, 0);
    EXPECT_EQ(Info.biHeight, 4);
}

// A block of as many pixels is kept, so its pages need not fault again, and cleared as a
// new one would be.
TEST(PixelBuffer, ClearsAndKeepsABlockOfAsManyPixels) {
    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    PrepareBuffer(3, 2, Bits, Info);
    const std::uint32_t* First = Bits;
    std::fill_n(Bits, 6, 0xFFFFFFFFu);
    PrepareBuffer(2, 3, Bits, Info);
    EXPECT_EQ(Bits, First);
    EXPECT_EQ(BytesOf(Info), ExpectedHeader(2, 3, 0));
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(Bits[p], 0u) << p;
    EXPECT_THROW(PrepareBuffer(-2, -3, Bits, Info), std::bad_alloc);
    EXPECT_EQ(Bits, nullptr);
}

TEST(PixelBuffer, RefusesImpossibleSizesAndLeavesNoBlock) {
    const std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    for (const TSize S : {TSize{-1, 5}, TSize{5, -1}, TSize{Max, Max}, TSize{-Max, -Max}}) {
        SCOPED_TRACE(testing::Message() << S.W << " x " << S.H);
        std::uint32_t* Bits = nullptr;
        TBitmapInfo Info;
        PrepareBuffer(2, 2, Bits, Info);
        EXPECT_THROW(PrepareBuffer(S.W, S.H, Bits, Info), std::bad_alloc);
        EXPECT_EQ(Bits, nullptr);
    }
}

} // namespace
