#include "ui/app/lostDisplay.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

#include "engine/parallel/endRendering.h"

namespace {

bool DisplayConnectionBroken() {
    if (qGuiApp == nullptr) return false; // past the end of main(): a normal exit
    const auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 != nullptr && X11->connection() != nullptr &&
           xcb_connection_has_error(X11->connection()) != 0;
}

void EndIfTheDisplayWasLost() {
    if (!DisplayConnectionBroken()) return;
    EndRendering();
    std::fputs("spiralux-tessen: the display was lost\n", stderr);
    // Nothing of the program is torn down: workers may still be waiting for the
    // user-interface thread, which will never serve them again.
    std::_Exit(1);
}

} // namespace

void EndAtOnceWhenTheDisplayIsLost() {
    static const bool Registered = std::atexit(EndIfTheDisplayWasLost) == 0;
    (void)Registered;
}
