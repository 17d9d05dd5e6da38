#include "engine/parallel/rowPool.h"

#include <algorithm>
#include <cstdlib>

#include "engine/parallel/parallelRows.h"
#include "platform/affinity.h"
#include "platform/fpu.h"
#include "platform/thread.h"
#include "platform/threadBudget.h"

TRowPool& TRowPool::Instance() {
    // Never destroyed: a render may still be registered when the process leaves main()
    // and must not find the mutex gone.
    static auto* Pool = new TRowPool;
    return *Pool;
}

void TRowPool::Register(TParallelRows* Rows) {
    {
        std::lock_guard Lock(Mutex);
        if (!FStarted) StartHelpers();
        // A render that joins takes the next turn.
        if (FNextRender > FRenders.size()) FNextRender = 0;
        FRenders.insert(FRenders.begin() + static_cast<std::ptrdiff_t>(FNextRender), Rows);
        FWorkCount.fetch_add(1, std::memory_order_relaxed);
    }
    // Outside the mutex, which every woken helper takes at once.
    FWorkCount.notify_all();
}

void TRowPool::Unregister(TParallelRows* Rows) {
    std::unique_lock Lock(Mutex);
    Rows->FClosing = true;
    for (std::int32_t k = 0; k < Rows->FSlotCount; ++k)
        Rows->FSlots[static_cast<std::size_t>(k)].Abandon.store(true, std::memory_order_relaxed);
    const auto It = std::find(FRenders.begin(), FRenders.end(), Rows);
    if (It != FRenders.end()) {
        const auto Index = static_cast<std::size_t>(It - FRenders.begin());
        FRenders.erase(It);
        if (FNextRender > Index) --FNextRender;
        if (FNextRender >= FRenders.size()) FNextRender = 0;
    }
    FIdle.wait(Lock, [&] { return Rows->FHelping == 0; });
}

void TRowPool::StartHelpers() {
    FStarted = true;
    static const bool EndsAtExit = std::atexit(EndRowPool) == 0;
    (void)EndsAtExit;
    const unsigned Cores = std::min(std::max(1u, std::thread::hardware_concurrency()),
                                    HelperThreadBudget()); // room for the toolkit's threads
    FHelpers.reserve(Cores);
    for (unsigned k = 0; k < Cores; ++k) {
        try {
            FHelpers.push_back(StartThread([this, k] { Help(k); }));
        } catch (...) {
            break; // fewer helpers; with none, every worker computes its own rows
        }
    }
}

TParallelRows* TRowPool::NextWithRow() {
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
    std::unique_lock Lock(Mutex);
    while (!FEnding) {
        TParallelRows* Rows = NextWithRow();
        if (Rows == nullptr) {
            // A count taken under the mutex: a change made after it ends the wait at once.
            const std::uint32_t Seen = FWorkCount.load(std::memory_order_relaxed);
            Lock.unlock();
            FWorkCount.wait(Seen, std::memory_order_relaxed);
            LockBriefly(Lock);
            continue;
        }
        const std::int64_t Row = Rows->Take();
        Lock.unlock();
        Rows->Compute(Row);
        LockBriefly(Lock);
        TParallelRows::TSlot& Slot = Rows->SlotOf(Row);
        if (Slot.InProgress == Row) Slot.InProgress = -1;
        if (--Rows->FHelping == 0 && Rows->FClosing) FIdle.notify_all();
    }
}

void TRowPool::End() {
    std::vector<std::thread> Ending;
    {
        std::lock_guard Lock(Mutex);
        FEnding = true;
        FWorkCount.fetch_add(1, std::memory_order_relaxed);
        Ending.swap(FHelpers);
    }
    FWorkCount.notify_all();
    for (std::thread& Helper : Ending)
        Helper.join();
    std::lock_guard Lock(Mutex);
    FEnding = false;
    FStarted = false;
}

int TRowPool::HelperCount() {
    std::lock_guard Lock(Mutex);
    return static_cast<int>(FHelpers.size());
}

void LockBriefly(std::unique_lock<std::mutex>& Lock) {
    for (int Spin = 0; Spin < 1000; ++Spin) {
        if (Lock.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    Lock.lock();
}

void EndRowPool() {
    TRowPool::Instance().End();
}
