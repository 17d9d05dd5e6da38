#pragma once

#include <QObject>

#include <functional>

class QEvent;

// Shows the events of every object it is installed on to a function first; the function
// returns true for an event it has consumed. Where a filter needs no state of its own,
// this is the filter.
class TEventHook : public QObject {
  public:
    using TOnEvent = std::function<bool(QObject* Watched, QEvent* Event)>;

    TEventHook(QObject* Parent, TOnEvent OnEvent);

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    TOnEvent FOnEvent;
};

// A hook on Watched alone, owned by it.
TEventHook* HookEvents(QObject* Watched, TEventHook::TOnEvent OnEvent);
