/*
 * Lets callers end the row pool without including its header.
 */
#include "engine/parallel/endRendering.h"

#include "engine/parallel/rowPool.h"

void EndRendering() {
    EndRowPool();
}
