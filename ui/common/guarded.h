#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/common/unreadableBox.h"

class QWidget;

// The application title: the caption of error boxes.
extern const QString ApplicationTitle;

// The window that owns an error box when neither a modal window nor an active window is
// there to own it: the main window, once it exists.
extern QWidget* ErrorBoxFallbackOwner;

// The real error box: a critical message box captioned with the application title, a
// child of Parent, run modally. Qt announces such a box to screen readers as an alert.
void ShowErrorBox(QWidget* Parent, const QString& Text);

// Shows Message with a full stop appended in the error box captioned with the title; the
// box belongs to Parent, or to the active window when there is no Parent.
void ShowErrorMessage(QWidget* Parent, const std::string& Message);

// Runs an event handler; an error it raises is shown in the error box, and a box that
// could not be read is pointed out after it. Every event handler that may raise runs
// through here.
template <class F> void Guarded(QWidget* Parent, F&& Handler) {
    try {
        Handler();
    } catch (const EUnreadableBox& Error) {
        ShowErrorMessage(Parent, Error.what());
        PointOutBox(Error.Box);
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(Parent, "Out of memory");
    } catch (const std::exception& Error) {
        ShowErrorMessage(Parent, Error.what());
    }
}

namespace GuardedDetail {

// Runs Handler through Guarded: a member function of Owner's class with Sender and the
// arguments, any other callable with the arguments alone.
template <class TOwner, class TSender, class F, class... Args>
void Run(TOwner* Owner, TSender* Sender, const F& Handler, Args&&... Arguments) {
    Guarded(Owner, [&] {
        if constexpr (std::is_member_function_pointer_v<F>)
            (Owner->*Handler)(Sender, std::forward<Args>(Arguments)...);
        else
            Handler(std::forward<Args>(Arguments)...);
    });
}

} // namespace GuardedDetail

// Connects a handler of the window Owner to a signal of Sender: every emission runs
// Handler through Guarded, so that an error it raises is shown in Owner's error box.
// Handler is a member function of Owner's class, called with Sender, or any callable,
// called without arguments; the signal's own arguments are dropped.
template <class TSender, class TSignal, class TOwner, class F>
requires std::is_member_function_pointer_v<TSignal>
void ConnectGuarded(TSender* Sender, TSignal Signal, TOwner* Owner, F Handler) {
    QObject::connect(Sender, Signal, Owner, [Sender, Owner, Handler = std::move(Handler)] {
        GuardedDetail::Run(Owner, Sender, Handler);
    });
}

// The same for a callback of Sender (a function member, such as TPaintBox::OnMouseDown):
// a member function of Owner's class is called with Sender and the callback's arguments,
// any other callable with the callback's arguments.
template <class TSender, class TControl, class... Args, class TOwner, class F>
void ConnectGuarded(TSender* Sender, std::function<void(Args...)> TControl::*Callback,
                    TOwner* Owner, F Handler) {
    Sender->*Callback = [Sender, Owner, Handler = std::move(Handler)](Args... Arguments) {
        GuardedDetail::Run(Owner, Sender, Handler, Arguments...);
    };
}
