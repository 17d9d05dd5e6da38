#include "ui/app/lostDisplay.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

#include "engine/parallel/rowPool.h"

namespace {

bool DisplayConnectionBroken() {
    if (qGuiApp == nullptr) return false; // past the end of main(): a normal exit
    const auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 != nullptr && X11->connection() != nullptr &&
           xcb_connection_has_error(X11->connection()) != 0;
}

[[noreturn]] void EndAsTheDisplayIsLost() {
    EndRendering();
    std::fputs("spiralux-tessen: the display was lost\n", stderr);
    // Nothing of the program is torn down: workers may still be waiting for the
    // user-interface thread, which will never serve them again.
    std::_Exit(1);
}

void EndIfTheDisplayWasLost() {
    if (DisplayConnectionBroken()) EndAsTheDisplayIsLost();
}

// The Wayland plugin gives no way to ask after its connection: when the connection
// fails it says so in one of these lines and leaves at once with _exit(1), which runs
// no exit handler. Its line is the last moment the program has.
QtMessageHandler PassedOn = nullptr;

void EndIfTheCompositorWasLost(QtMsgType Type, const QMessageLogContext& Context,
                               const QString& Text) {
    PassedOn(Type, Context, Text);
    if (Type == QtWarningMsg && Text.startsWith(QLatin1String("The Wayland connection ")))
        EndAsTheDisplayIsLost();
}

} // namespace

void EndAtOnceWhenTheDisplayIsLost() {
    static const bool Registered = std::atexit(EndIfTheDisplayWasLost) == 0;
    (void)Registered;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        PassedOn == nullptr)
        PassedOn = qInstallMessageHandler(EndIfTheCompositorWasLost);
}
