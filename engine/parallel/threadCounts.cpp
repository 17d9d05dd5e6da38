#include "engine/parallel/threadCounts.h"

#include <algorithm>
#include <atomic>

#include "platform/affinity.h"
#include "platform/threadBudget.h"

namespace {
std::atomic<int> ThreadCount{0};
} // namespace

void SetRenderThreadCount(int Count) {
    ThreadCount.store(std::max(Count, 0));
}

int RenderThreadCount() {
    return ThreadCount.load();
}

int RenderThreadsFor(int Width, int Height) {
    // An empty row costs nothing and a single row cannot be shared.
    if (Width <= 0 || Height < 2) return 1;
    int Count = RenderThreadCount();
    if (Count == 0) Count = AllowedProcessorCount();
    return std::clamp(Count, 1, Height);
}

int PoolHelperCount() {
    const int Processors = AllowedProcessorCount();
    if (Processors <= 1) return 0;
    // Under a limit of threads per user, leave room for the toolkit's own threads.
    return static_cast<int>(std::min<unsigned>(static_cast<unsigned>(Processors),
                                               HelperThreadBudget()));
}
