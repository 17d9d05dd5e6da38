#include "ui/common/eventHook.h"

#include <utility>

TEventHook::TEventHook(QObject* Parent, TOnEvent OnEvent)
    : QObject(Parent), FOnEvent(std::move(OnEvent)) {}

bool TEventHook::eventFilter(QObject* Watched, QEvent* Event) {
    return FOnEvent(Watched, Event);
}

TEventHook* HookEvents(QObject* Watched, TEventHook::TOnEvent OnEvent) {
    auto* Hook = new TEventHook(Watched, std::move(OnEvent));
    Watched->installEventFilter(Hook);
    return Hook;
}
