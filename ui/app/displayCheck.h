#pragma once

#include <string>

// Whether the windowing system the program will use can be reached. Only the X11 way is
// checked (DISPLAY set and a server answering); any other platform chosen through the
// environment is left to the toolkit. On failure, Problem holds one line for the user.
//
// The connection made for the check stays open while the object lives: an X server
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
