// Asks a window to close the way a window manager does (a WM_DELETE_WINDOW message),
// which xdotool cannot do without one.
// Usage: e2e_close_window WINDOW-ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    Display* Connection = XOpenDisplay(nullptr);
    if (!Connection) return 1;
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    Event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    XSendEvent(Connection, Event.xclient.window, False, NoEventMask, &Event);
    XCloseDisplay(Connection);
    return 0;
}
