#include "ui/app/toolkitPool.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

#include "platform/threadCounts.h"

namespace {

// The toolkit's parts of a fill or a conversion need a few tens of KiB of stack; the
// system's default of 8 MiB a thread would take the address space the pictures need.
constexpr unsigned PoolStackBytes = 1024 * 1024;

} // namespace

void KeepToolkitPoolStarted(int Threads) {
    QThreadPool* Pool = QThreadPool::globalInstance();
    Pool->setStackSize(PoolStackBytes);
    Pool->setExpiryTimeout(-1); // never retired, so never started again
    if (Threads > 0) Pool->setMaxThreadCount(Threads);
    // Every task is held until all have been handed out, so none can finish and free its
    // thread for the next: the pool starts a thread for each. None is waited for: a
    // thread that could not be started never takes its task.
    auto Hold = std::make_shared<QSemaphore>();
    const int Count = Pool->maxThreadCount();
    for (int I = 0; I < Count; ++I)
        Pool->start([Hold] { Hold->acquire(); });
    Hold->release(Count);
    NoteToolkitPoolStarted(Count);
}
