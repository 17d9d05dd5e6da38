// Pings a window the way a window manager does (a _NET_WM_PING message) and waits for
// its answer, which a client that still serves its events sends to the root window
// (for those that watch its structure).
// Usage: e2e_ping_window WINDOW-ID [TIMEOUT-MS]   (exit status 0: answered in time)
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW-ID [TIMEOUT-MS]\n", argv[0]);
        return 2;
    }
    const auto Target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const long TimeoutMs = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 5000;
    Display* Connection = XOpenDisplay(nullptr);
    if (!Connection) return 2;
    const Window Root = DefaultRootWindow(Connection);
    XSelectInput(Connection, Root, StructureNotifyMask);
    XSync(Connection, False);
    const Atom Protocols = XInternAtom(Connection, "WM_PROTOCOLS", False);
    const Atom Ping = XInternAtom(Connection, "_NET_WM_PING", False);
    const long Stamp = 0x5EED;
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Target;
    Event.xclient.message_type = Protocols;
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(Ping);
    Event.xclient.data.l[1] = Stamp;
    Event.xclient.data.l[2] = static_cast<long>(Target);
    XSendEvent(Connection, Target, False, NoEventMask, &Event);
    XFlush(Connection);

    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        while (XPending(Connection) > 0) {
            XNextEvent(Connection, &Event);
            if (Event.type == ClientMessage && Event.xclient.message_type == Protocols &&
                static_cast<Atom>(Event.xclient.data.l[0]) == Ping &&
                Event.xclient.data.l[1] == Stamp &&
                static_cast<Window>(Event.xclient.data.l[2]) == Target) {
                XCloseDisplay(Connection);
                return 0;
            }
        }
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
            End - std::chrono::steady_clock::now());
        if (Left.count() <= 0) break;
        pollfd Wait{ConnectionNumber(Connection), POLLIN, 0};
        poll(&Wait, 1, static_cast<int>(Left.count()));
    }
    XCloseDisplay(Connection);
    return 1;
}
