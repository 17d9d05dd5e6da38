#pragma once

#include <cstddef>
#include <cstdint>

// Sets Count words from Words on to zero, bypassing this processor's caches where the
// processor can. For a large block that other processors will write next: a plain fill
// first fetches each line from the cache of the processor that wrote it last.
void ClearStreaming(std::uint32_t* Words, std::size_t Count);
