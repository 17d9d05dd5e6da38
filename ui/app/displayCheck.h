#pragma once

#include <string>

// Whether a windowing system the program will use can be reached, tried in the toolkit's
// own order (ui/app/platformChoice). A platform counts when the toolkit has its plugin
// and, for X11, a server answers on DISPLAY; for Wayland, a compositor on its socket; any
// other platform is left to the toolkit. When none can be reached, Problem holds one
// line for the user.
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
    std::string FProblem;
    void* FConnection = nullptr;
};
