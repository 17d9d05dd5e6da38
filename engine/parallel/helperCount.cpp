#include "engine/parallel/helperCount.h"

#include "platform/affinity.h"

int PoolHelperCount() {
    const int Processors = AllowedProcessorCount();
    return Processors > 1 ? Processors : 0;
}
