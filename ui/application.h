#pragma once

#include <QApplication>
#include <QColor>
#include <QString>
#include <QUrl>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

// The application title: the caption of error boxes.
extern const QString ApplicationTitle;

// Creates the three windows in order (main window, gradient editor, About window), all
// hidden, and lets workers wake the event loop. Needs an existing QApplication.
void StartProgram();
// Stops every running render, waits for it, and destroys the windows.
void ShutdownProgram();

// Seams for everything that blocks or leaves the process, so that tests can observe or
// replace them. The defaults show the real box or dialog, or ask the desktop.
extern std::function<void(QWidget* Parent, const QString& Text)> ShowErrorBoxSeam;
extern std::function<void(const QUrl& Url)> OpenUrlSeam;
extern std::function<Qt::KeyboardModifiers()> KeyboardStateSeam;
extern std::function<std::optional<QColor>(QWidget* Parent, const QColor& Initial)> ColorDialogSeam;

// The real error box: a critical message box captioned with the application title, a
// child of Parent, run modally. Qt announces such a box to screen readers as an alert.
void ShowErrorBox(QWidget* Parent, const QString& Text);

// Shows Message with a full stop appended in the error box captioned with the title; the
// box belongs to Parent, or to the active window when there is no Parent.
void ShowErrorMessage(QWidget* Parent, const std::string& Message);

// Runs an event handler; an error it raises is shown in the error box, as the
// application's default handler does for every event.
template <class F> void Guarded(QWidget* Parent, F&& Handler) {
    try {
        Handler();
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(Parent, "Out of memory");
    } catch (const std::exception& Error) {
        ShowErrorMessage(Parent, Error.what());
    }
}

// Backstop for an error that escapes a handler not wrapped in Guarded.
class TApplication : public QApplication {
  public:
    TApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};
