#include "ui/common/renderSession.h"

#include <QTimer>
#include <QWidget>

#include <utility>

#include "engine/worker/frBuilder.h"
#include "platform/thread.h"
#include "ui/common/guarded.h"

TRenderSession::TRenderSession(QWidget* Owner, TFrBuilder*& Worker)
    : FOwner(Owner), FWorker(Worker) {}

TRenderSession::~TRenderSession() {
    StopAndWait();
}

void TRenderSession::Start(std::unique_ptr<TFrBuilder> Worker,
                           std::function<void(TThread* Sender)> OnEnd) {
    Worker->OnTerminate = [this, OnEnd = std::move(OnEnd)](TThread* Sender) {
        FWorker = nullptr;
        Guarded(FOwner, [&] { OnEnd(Sender); });
    };
    Worker->FreeOnTerminate = true;
    // Throws when no thread can start; the worker is then deleted here.
    Worker->Resume();
    FWorker = Worker.release();
}

void TRenderSession::Stop() {
    FRestartQueued = false;
    if (FWorker) FWorker->Terminate();
}

void TRenderSession::StopAndWait() {
    ::StopAndWait(FWorker);
    FWorker = nullptr;
}

void TRenderSession::IgnoreEnd() {
    if (FWorker) FWorker->OnTerminate = [this](TThread*) { FWorker = nullptr; };
}

void TRenderSession::Restart(std::function<void()> Start) {
    if (!Running()) {
        FRestartQueued = false;
        Start();
        return;
    }
    FRestart = std::move(Start);
    FRestartQueued = true;
    FWorker->Terminate();
}

bool TRenderSession::StartQueued() {
    if (!FRestartQueued) return false;
    QTimer::singleShot(0, FOwner, [this] {
        if (!FRestartQueued) return;
        FRestartQueued = false;
        Guarded(FOwner, FRestart);
    });
    return true;
}
