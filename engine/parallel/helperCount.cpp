#include "engine/parallel/helperCount.h"

#include <algorithm>

#include "platform/affinity.h"
#include "platform/threadBudget.h"

int PoolHelperCount() {
    const int Processors = AllowedProcessorCount();
    if (Processors <= 1) return 0;
    // Under a limit of threads per user, leave room for the toolkit's own threads.
    return static_cast<int>(std::min<unsigned>(static_cast<unsigned>(Processors),
                                               HelperThreadBudget()));
}
