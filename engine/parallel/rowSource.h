#pragma once

#include <cstdint>

// What the helper pool sees of one render's rows. The pool calls every member but
// Compute with its own lock held, so the hand-out state behind them needs no lock of
// its own; rows reach these members only through the pool.
class TRowSource {
  public:
    // Whether a helper may take a row now.
    virtual bool CanTake() const = 0;
    // Hands the next row to a helper (only while CanTake holds).
    virtual std::int64_t Take() = 0;
    // Computes a row that a helper took, and publishes it; called without the lock.
    virtual void Compute(std::int64_t Row) = 0;
    // The helper is back from Row.
    virtual void Finish(std::int64_t Row) = 0;
    // Whether no helper computes one of the rows.
    virtual bool Idle() const = 0;
    // Hands out no more rows and gives up those in progress.
    virtual void Close() = 0;

    // The render's own thread takes Row if nobody has; returns whether it did.
    virtual bool TakeOwn(std::int64_t Row) = 0;
    // Rows before Row have been shown and left the ring.
    virtual void ReleaseBefore(std::int64_t Row) = 0;
    // Row faults: no later row is started or continued.
    virtual void NoteFault(std::int64_t Row) = 0;

  protected:
    ~TRowSource() = default;
};
