#include "platform/thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/fpu.h"
#include "platform/spinWait.h"
#include "platform/threadTunables.h"

std::function<void()> WakeMainThread;
std::function<void()> ThreadStartSeam;

// The worker's end is signalled through a block that both sides own, so that the
// object may be deleted the moment its owner sees the flag.
struct TThreadEnd {
    std::mutex Mutex;
    bool Finished = false;
};

namespace {

// A call queued for the user-interface thread. Synchronize waits on the stack for
// Done; a call without a waiter (Queue's, or the deferred start of a thread created
// running) is owned by the queue and deleted once it has run.
struct TQueuedCall {
    std::function<void()> Method;
    const TThread* Owner = nullptr;
    bool Waited = true;
    std::atomic<bool> Done{false};
    std::exception_ptr Error;
};

// Never destroyed: a worker may still be blocked in Synchronize when the process
// leaves main(), and must not find its mutex gone. Its call is then never run.
struct TSyncQueue {
    std::mutex Mutex;
    std::condition_variable Queued;
    std::condition_variable Finished;
    std::deque<TQueuedCall*> Calls;
};

TSyncQueue& TheQueue() {
    static auto* Instance = new TSyncQueue;
    return *Instance;
}

std::atomic<int> LiveThreads{0};
thread_local const TThread* CurrentThread = nullptr;

void Enqueue(TQueuedCall* Call) {
    TSyncQueue& Q = TheQueue();
    {
        // The wake-up is posted under the lock: the call cannot be served, and the
        // worker's end seen, while the worker is still inside the hook.
        std::lock_guard Lock(Q.Mutex);
        Q.Calls.push_back(Call);
        if (WakeMainThread) WakeMainThread();
    }
    Q.Queued.notify_all();
}

bool HasEnded(TThreadEnd& End) {
    std::lock_guard Lock(End.Mutex);
    return End.Finished;
}

void RemoveDeferredCalls(const TThread* Owner) {
    TSyncQueue& Q = TheQueue();
    std::lock_guard Lock(Q.Mutex);
    for (auto It = Q.Calls.begin(); It != Q.Calls.end();) {
        if ((*It)->Owner == Owner && !(*It)->Waited) {
            delete *It;
            It = Q.Calls.erase(It);
        } else {
            ++It;
        }
    }
}

} // namespace

TThread::TThread(bool CreateSuspended) : FEnd(std::make_shared<TThreadEnd>()) {
    LiveThreads.fetch_add(1);
    if (!CreateSuspended) {
        // C++ has no hook that runs after the most derived constructor, so a thread
        // created running starts when the user-interface thread next runs its queued
        // calls, by which time construction is complete.
        auto* Start = new TQueuedCall;
        Start->Owner = this;
        Start->Waited = false;
        Start->Method = [this] { Resume(); };
        Enqueue(Start);
    }
}

TThread::~TThread() {
    RemoveDeferredCalls(this);
    // A backstop only: by now the derived part is gone, so a class whose Execute uses
    // its members ends the thread in its own destructor (EndBeforeDestruction).
    EndBeforeDestruction();
    LiveThreads.fetch_sub(1);
}

void TThread::EndBeforeDestruction() {
    if (CurrentThread == this) return;
    // Deleted by its owner while it may still run: stop it and wait for its end.
    Terminate();
    WaitFor();
}

void TThread::WaitFor() {
    if (!FStarted || CurrentThread == this) return;
    // Keep serving the queued calls, or a worker waiting in Synchronize and this
    // thread would wait for each other.
    while (!HasEnded(*FEnd))
        CheckSynchronize(5);
}

void TThread::Resume() {
    if (FStarted) return;
    StartThread([this, End = FEnd] { Run(End); }).detach();
    FStarted = true;
}

void StopAndWait(TThread* Worker) {
    if (Worker == nullptr) return;
    if (!Worker->FStarted) {
        delete Worker;
        return;
    }
    // The worker frees itself only after its end call has run here, so the object is
    // alive until this loop serves that call; the block End outlives it.
    const std::shared_ptr<TThreadEnd> End = Worker->FEnd;
    Worker->OnTerminate = nullptr;
    Worker->Terminate();
    while (!HasEnded(*End))
        CheckSynchronize(5);
}

std::thread StartThread(std::function<void()> Body) {
    if (ThreadStartSeam) ThreadStartSeam();
    return std::thread(std::move(Body));
}

void TThread::Run(const std::shared_ptr<TThreadEnd>& End) {
    CurrentThread = this;
    ResetFpuState();
    if (!Terminated()) {
        try {
            Execute();
        } catch (...) {
            // An exception that escapes Execute ends the work quietly.
        }
    }
    try {
        Synchronize([this] {
            if (OnTerminate) OnTerminate(this);
        });
    } catch (...) {
    }
    // With FreeOnTerminate nobody else deletes the object; otherwise its owner may
    // delete it as soon as End is signalled, so nothing of it is touched after that.
    if (FreeOnTerminate) delete this;
    std::lock_guard Lock(End->Mutex);
    End->Finished = true;
}

void TThread::Queue(std::function<void()> Method) {
    auto* Call = new TQueuedCall;
    Call->Method = std::move(Method);
    Call->Owner = this;
    Call->Waited = false;
    Enqueue(Call);
}

void TThread::Synchronize(const std::function<void()>& Method) {
    TQueuedCall Call;
    Call.Method = Method;
    Call.Owner = this;
    Enqueue(&Call);
    (void)SpinUntil([&] { return Call.Done.load(std::memory_order_acquire); }, SynchronizeSpin);
    TSyncQueue& Q = TheQueue();
    std::unique_lock Lock(Q.Mutex);
    Q.Finished.wait(Lock, [&] { return Call.Done.load(std::memory_order_relaxed); });
    if (Call.Error) std::rethrow_exception(Call.Error);
}

bool CheckSynchronize(int TimeoutMs) {
    TSyncQueue& Q = TheQueue();
    std::deque<TQueuedCall*> Taken;
    {
        std::unique_lock Lock(Q.Mutex);
        if (Q.Calls.empty() && TimeoutMs > 0) {
            Q.Queued.wait_for(Lock, std::chrono::milliseconds(TimeoutMs),
                              [&] { return !Q.Calls.empty(); });
        }
        Taken.swap(Q.Calls);
    }
    for (TQueuedCall* Call : Taken) {
        std::exception_ptr Error;
        try {
            Call->Method();
        } catch (...) {
            Error = std::current_exception();
        }
        if (!Call->Waited) {
            delete Call;
            continue;
        }
        {
            std::lock_guard Lock(Q.Mutex);
            Call->Error = Error;
            Call->Done.store(true, std::memory_order_release);
        }
        Q.Finished.notify_all();
    }
    return !Taken.empty();
}

int LiveThreadCount() {
    return LiveThreads.load();
}
