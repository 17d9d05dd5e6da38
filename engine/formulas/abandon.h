#pragma once

#include <atomic>
#include <cstdint>

// Whether the row being computed on this thread is still wanted. A thread that computes
// rows points RowAbandon at a flag that is set when its row is given up (a fault in an
// earlier row), and RenderAbandon at the render's stop flag; the formula routines look
// at both every AbandonInterval iterations and return early once one is set. The caller
// then tests AbandonRequested() again and gives the pixel up without storing it, so an
// early return never changes a stored result. Both flags, once set, stay set for the
// rest of the row.
inline thread_local const std::atomic<bool>* RowAbandon = nullptr;
inline thread_local const std::atomic<bool>* RenderAbandon = nullptr;

// Iterations between two looks at the flags: a few microseconds of work.
constexpr std::uint32_t AbandonInterval = 1024;

inline bool AbandonRequested() {
    const std::atomic<bool>* Row = RowAbandon;
    const std::atomic<bool>* Render = RenderAbandon;
    return (Row != nullptr && Row->load(std::memory_order_relaxed)) ||
           (Render != nullptr && Render->load(std::memory_order_relaxed));
}

// Points the two flags of this thread at Row and Render for the life of the object.
class TAbandonScope {
  public:
    TAbandonScope(const std::atomic<bool>* Row, const std::atomic<bool>* Render)
        : FRow(RowAbandon), FRender(RenderAbandon) {
        RowAbandon = Row;
        RenderAbandon = Render;
    }
    ~TAbandonScope() {
        RowAbandon = FRow;
        RenderAbandon = FRender;
    }
    TAbandonScope(const TAbandonScope&) = delete;
    TAbandonScope& operator=(const TAbandonScope&) = delete;

  private:
    const std::atomic<bool>* FRow;
    const std::atomic<bool>* FRender;
};
