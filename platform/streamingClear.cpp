#include "platform/streamingClear.h"

#include <algorithm>

// The sanitizers do not see streaming stores: under them every word is cleared with
// plain stores, which they check.
#if defined(__SSE2__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define SPIRALUX_STREAMING_STORES 1
#include <emmintrin.h>
#endif

void ClearStreaming(std::uint32_t* Words, std::size_t Count) {
#if defined(SPIRALUX_STREAMING_STORES)
    constexpr std::size_t Lane = sizeof(__m128i) / sizeof(std::uint32_t);
    // Words before the first 16-byte boundary, then whole lanes, then the rest.
    const std::size_t Misaligned =
        (reinterpret_cast<std::uintptr_t>(Words) / sizeof(std::uint32_t)) % Lane;
    const std::size_t Head = std::min(Count, (Lane - Misaligned) % Lane);
    std::fill_n(Words, Head, 0u);
    Words += Head;
    Count -= Head;
    const __m128i Zero = _mm_setzero_si128();
    for (; Count >= Lane; Count -= Lane, Words += Lane)
        _mm_stream_si128(reinterpret_cast<__m128i*>(Words), Zero);
    // Streaming stores are weakly ordered: they are made visible before any later store
    // (such as the one that starts a thread to read the block).
    _mm_sfence();
#endif
    std::fill_n(Words, Count, 0u);
}
