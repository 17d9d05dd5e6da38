/*
 * Gives SpinUntil its yield and a processor check that later affinity changes don't alter.
 */
#include "platform/spinWait.h"

#include <sched.h>

#include "platform/affinity.h"

bool SpinningHelps() {
    static const bool Helps = AllowedProcessorCount() > 1;
    return Helps;
}

void OfferProcessor() {
    sched_yield();
}
