#pragma once

#include <QApplication>

// Creates the three windows in order (main window, gradient editor, About window), all
// hidden, and lets workers wake the event loop. Needs an existing QApplication.
void StartProgram();
// Stops every running render, waits for it, and destroys the windows.
void ShutdownProgram();

// Backstop for an error that escapes a handler not wrapped in Guarded. On Wayland its
// windows wait for their last frame's answer before they close (waylandFrames.h).
class TApplication : public QApplication {
  public:
    TApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};
