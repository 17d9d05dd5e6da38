// Shows a window, paints a frame, sends it and hides the window at once, before the
// compositor can have answered the frame; the test reads the Wayland requests and events
// the program printed (WAYLAND_DEBUG=client).
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "ui/app/application.h"

int main(int Argc, char** Argv) {
    TApplication Application(Argc, Argv);
    QWidget Window;
    Window.setAutoFillBackground(true);
    Window.resize(240, 160);
    Window.show();
    if (!QTest::qWaitForWindowExposed(&Window)) return 2;
    Window.repaint();
    // The frame goes out to the compositor, which answers it within a frame or so: long
    // after the hide below.
    QCoreApplication::processEvents();
    std::fputs("probe: hiding the window\n", stderr);
    Window.hide();
    std::fputs("probe: hidden\n", stderr);
    // As the tests' own processes do: the Wayland platform's teardown may hang.
    std::fflush(nullptr);
    std::_Exit(0);
}
