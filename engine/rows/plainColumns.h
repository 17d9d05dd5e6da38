#pragma once

#include <atomic>
#include <cstdint>

#include "engine/rows/rowJob.h"

// The plain pixel loop: columns [From, To) of image row I, one pixel at a time through
// Job.Formula, into Row. Returns To when every one is stored, or the column of the first
// pixel that raises a floating-point fault (neither it nor any after it stored). Gives
// the row up, the pixel in progress unstored, and returns RowAbandoned once Abandon or
// AbandonRequested() is found set: before each pixel, and after the routine, which
// returns early when it sees AbandonRequested(). The fault flags must be clear on entry.
std::int32_t RenderPlainColumns(const TRowJob& Job, std::uint32_t I, std::uint32_t* Row,
                                std::int32_t From, std::int32_t To,
                                const std::atomic<bool>* Abandon);
