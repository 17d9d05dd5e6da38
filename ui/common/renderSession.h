#pragma once

#include <functional>
#include <memory>

class QWidget;
class TFrBuilder;
class TThread;

// The renders of one window, one at a time, each by a worker that frees itself at its
// end. The window keeps the running worker in Worker, a non-owning pointer that is null
// while none runs. Everything here runs on the user-interface thread.
class TRenderSession {
  public:
    TRenderSession(QWidget* Owner, TFrBuilder*& Worker);
    // Stops a render that still runs and waits for its end.
    ~TRenderSession();
    TRenderSession(const TRenderSession&) = delete;
    TRenderSession& operator=(const TRenderSession&) = delete;

    // Starts Worker, made suspended. At its end the session lets go of it, then OnEnd
    // runs through Guarded. A worker that cannot start is deleted, the session stays
    // idle and the error is passed on.
    void Start(std::unique_ptr<TFrBuilder> Worker, std::function<void(TThread* Sender)> OnEnd);
    bool Running() const { return FWorker != nullptr; }
    // Asks the running render to stop; a render that waited for it is dropped.
    void Stop();
    // Stops the running render and waits for its end; its end handler never runs.
    void StopAndWait();
    // The running render finishes unseen: its end only lets go of the worker.
    void IgnoreEnd();

    // Renders again through Start: at once when idle; otherwise the running render is
    // stopped and Start runs once that render's end handler has. However many requests
    // come meanwhile, Start runs once, for the last.
    void Restart(std::function<void()> Start);
    // Whether a render waits for the running one to end.
    bool RestartQueued() const { return FRestartQueued; }
    // Called by the end handler: schedules the render that waits, to start once the
    // handler has returned and the stopped worker has freed itself (a Stop or a Start in
    // between takes its place). True when there is one.
    bool StartQueued();

  private:
    QWidget* FOwner;
    TFrBuilder*& FWorker;
    std::function<void()> FRestart;
    bool FRestartQueued = false;
};
