#pragma once

#include <string>

// Whether a windowing system the program will use can be reached. The platforms are
// tried in the toolkit's order: those QT_QPA_PLATFORM lists, or else Wayland (when
// WAYLAND_DISPLAY is set) and then X11. X11 counts when DISPLAY is set and a server
// answers; Wayland when its socket accepts a connection and the toolkit has the plugin
// for it; any other platform is left to the toolkit. When none can be reached, Problem
// holds one line for the user.
//
// The connection made for the X11 check stays open while the object lives: an X server
// whose only client leaves resets itself and refuses connections for a moment, so it
// is closed only once the toolkit has connected.
class TDisplayCheck {
  public:
    TDisplayCheck();
    ~TDisplayCheck();
    TDisplayCheck(const TDisplayCheck&) = delete;
    TDisplayCheck& operator=(const TDisplayCheck&) = delete;

    bool Available() const { return FProblem.empty(); }
    const std::string& Problem() const { return FProblem; }

  private:
    bool X11Reachable();
    std::string FProblem;
    void* FConnection = nullptr;
};
