#include "engine/parallel/rowPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/affinity.h"
#include "platform/fpu.h"
#include "platform/spinWait.h"
#include "platform/thread.h"
#include "platform/threadCounts.h"
#include "platform/threadTunables.h"

TRowPool& TRowPool::Instance() {
    // Never destroyed: a render may still be registered when the process leaves main()
    // and must not find the mutex gone.
    static auto* Pool = new TRowPool;
    return *Pool;
}

void TRowPool::Lock(std::unique_lock<std::mutex>& Held) {
    if (!SpinUntil([&] { return Held.try_lock(); }, PoolLockSpin)) Held.lock();
}

bool TRowPool::RowsAvailable() {
    FWorkCount.fetch_add(1, std::memory_order_relaxed);
    return FSleeping > 0;
}

void TRowPool::WakeOne() {
    FWorkCount.notify_one();
}

bool TRowPool::AnyWithRow() const {
    return std::any_of(FRenders.begin(), FRenders.end(),
                       [](const TRowSource* Rows) { return Rows->CanTake(); });
}

void TRowPool::WaitForWork(std::unique_lock<std::mutex>& Held) {
    // A count taken under the lock: a change made after it ends the wait at once.
    const std::uint32_t Seen = FWorkCount.load(std::memory_order_relaxed);
    const auto Roused = std::chrono::duration_cast<std::chrono::microseconds>(
        FRousedUntil - std::chrono::steady_clock::now());
    Held.unlock();
    const bool Changed =
        SpinUntil([&] { return FWorkCount.load(std::memory_order_relaxed) != Seen; },
                  std::max(PoolIdleSpin, Roused));
    Lock(Held);
    if (Changed || FWorkCount.load(std::memory_order_relaxed) != Seen) return;
    ++FSleeping;
    Held.unlock();
    FWorkCount.wait(Seen, std::memory_order_relaxed);
    Lock(Held);
    --FSleeping;
    // The kernel wakes sleeping threads one after another, each idle processor a tenth
    // of a millisecond or so on a virtual machine: the rest are woken from here.
    if (FWakeAll) {
        FWakeAll = false;
        Held.unlock();
        FWorkCount.notify_all();
        Lock(Held);
    }
}

void TRowPool::Rouse() {
    bool Wake = false;
    {
        std::lock_guard Held(FMutex);
        // Before the first render the helpers are left to start after its worker: where
        // threads are scarce, the worker is the one that must not go without.
        if (!FStarted) return;
        FRousedUntil = std::chrono::steady_clock::now() + PoolRousedSpin;
        Wake = RowsAvailable();
        FWakeAll = Wake;
    }
    if (Wake) WakeOne();
}

void TRowPool::Register(TRowSource& Rows) {
    bool Wake = false;
    {
        std::lock_guard Held(FMutex);
        if (!FStarted) StartHelpers();
        // A render that joins takes the next turn.
        if (FNextRender > FRenders.size()) FNextRender = 0;
        FRenders.insert(FRenders.begin() + static_cast<std::ptrdiff_t>(FNextRender), &Rows);
        Wake = RowsAvailable();
    }
    // Every helper at once: a sleeping helper takes a tenth of a millisecond or more to
    // wake on a virtual machine, and helpers woken one by the other started up to a
    // millisecond after the render.
    if (Wake) FWorkCount.notify_all();
}

void TRowPool::Unregister(TRowSource& Rows) {
    std::unique_lock Held(FMutex);
    Rows.Close();
    const auto It = std::find(FRenders.begin(), FRenders.end(), &Rows);
    if (It != FRenders.end()) {
        const auto Index = static_cast<std::size_t>(It - FRenders.begin());
        FRenders.erase(It);
        if (FNextRender > Index) --FNextRender;
        if (FNextRender >= FRenders.size()) FNextRender = 0;
    }
    FIdle.wait(Held, [&] { return Rows.Idle(); });
}

bool TRowPool::TakeOwn(TRowSource& Rows, std::int64_t Row) {
    std::unique_lock Held(FMutex, std::defer_lock);
    Lock(Held);
    return Rows.TakeOwn(Row);
}

void TRowPool::ReleaseBefore(TRowSource& Rows, std::int64_t Row) {
    std::unique_lock Held(FMutex, std::defer_lock);
    Lock(Held);
    Rows.ReleaseBefore(Row);
    const bool Wake = Rows.CanTake() && RowsAvailable();
    Held.unlock();
    if (Wake) WakeOne();
}

void TRowPool::NoteFault(TRowSource& Rows, std::int64_t Row) {
    std::lock_guard Held(FMutex);
    Rows.NoteFault(Row);
}

void TRowPool::StartHelpers() {
    FStarted = true;
    static const bool EndsAtExit = std::atexit(EndRendering) == 0;
    (void)EndsAtExit;
    const int Count = PoolHelperCount();
    FHelpers.reserve(static_cast<std::size_t>(Count));
    for (int k = 0; k < Count; ++k) {
        try {
            FHelpers.push_back(StartThread([this, k] { Help(static_cast<unsigned>(k)); }));
        } catch (...) {
            break; // fewer helpers; with none, every worker computes its own rows
        }
    }
}

TRowSource* TRowPool::NextWithRow() {
    const std::size_t Count = FRenders.size();
    for (std::size_t k = 0; k < Count; ++k) {
        const std::size_t Index = (FNextRender + k) % Count;
        if (FRenders[Index]->CanTake()) {
            FNextRender = (Index + 1) % Count;
            return FRenders[Index];
        }
    }
    return nullptr;
}

void TRowPool::Help(unsigned Index) {
    SetRenderFpuMode();
    KeepThreadOnProcessor(Index);
    std::unique_lock Held(FMutex);
    while (!FEnding) {
        TRowSource* Rows = NextWithRow();
        if (Rows == nullptr) {
            WaitForWork(Held);
            continue;
        }
        const std::int64_t Row = Rows->Take();
        const bool Wake = FSleeping > 0 && AnyWithRow() && RowsAvailable();
        Held.unlock();
        if (Wake) WakeOne();
        // The render's worker and the user-interface thread keep to no processor: one
        // of them may be waiting for this one (for the row it has just finished, say).
        // It may run first for a while, so the helper holds no lock meanwhile.
        OfferProcessor();
        Rows->Compute(Row);
        // One hold of the lock a row, to finish it and take the next: with a helper on
        // every processor the lock is in demand every few microseconds.
        Lock(Held);
        Rows->Finish(Row);
        if (Rows->Idle()) FIdle.notify_all();
    }
}

void TRowPool::End() {
    std::vector<std::thread> Ending;
    {
        std::lock_guard Held(FMutex);
        // Nothing waits for a helper before every render has been told to stop: a helper
        // may be inside a row that would take hours.
        for (TRowSource* Rows : FRenders)
            Rows->Close();
        FEnding = true;
        FWorkCount.fetch_add(1, std::memory_order_relaxed);
        Ending.swap(FHelpers);
    }
    FWorkCount.notify_all();
    for (std::thread& Helper : Ending)
        Helper.join();
    std::lock_guard Held(FMutex);
    FEnding = false;
    FStarted = false;
}

int TRowPool::HelperCount() {
    std::lock_guard Held(FMutex);
    return static_cast<int>(FHelpers.size());
}

void EndRendering() {
    TRowPool::Instance().End();
}
