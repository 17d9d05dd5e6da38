#pragma once

#include <QString>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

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
// Every error box is shown through here, so that tests can record them; ShowErrorBox by
// default.
extern std::function<void(QWidget* Parent, const QString& Text)> ShowErrorBoxSeam;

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
