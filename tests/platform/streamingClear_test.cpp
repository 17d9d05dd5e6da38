#include "platform/streamingClear.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Every start within a 16-byte lane, and counts shorter than the part before the first
// boundary, ending on or beside a boundary, and spanning many lanes: exactly the words
// asked for become zero, and the words on either side keep their values.
TEST(StreamingClear, ClearsExactlyTheWordsAskedForAtEveryAlignment) {
    constexpr std::uint32_t Mark = 0xA5A5A5A5u;
    for (std::size_t Start = 0; Start < 8; ++Start) {
        for (const std::size_t Count : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 63u, 64u, 1001u}) {
            std::vector<std::uint32_t> Words(Count + 16, Mark);
            ClearStreaming(Words.data() + Start, Count);
            for (std::size_t k = 0; k < Words.size(); ++k) {
                const bool Cleared = k >= Start && k < Start + Count;
                ASSERT_EQ(Words[k], Cleared ? 0u : Mark)
                    << "start " << Start << ", count " << Count << ", word " << k;
            }
        }
    }
}

} // namespace
