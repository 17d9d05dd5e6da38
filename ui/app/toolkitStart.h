#pragma once

#include <string>

// Watches the toolkit while it starts its platform. The display check has already ruled
// out what it can see beforehand; should the platform still fail to start (a plugin
// that cannot find its device, say), the toolkit would abort with several lines of its
// own: this prints one line of the program's instead and ends with status 1. The
// platform's warnings meanwhile are held back, and passed on only once it has started.
class TToolkitStartWatch {
  public:
    TToolkitStartWatch();
    ~TToolkitStartWatch();
    // Once the application object exists: whether its platform has a screen to show
    // windows on (one that started without any would abort at the first window); when
    // not, Problem says so and the held warnings are dropped.
    bool PlatformStarted();
    const std::string& Problem() const { return FProblem; }
    TToolkitStartWatch(const TToolkitStartWatch&) = delete;
    TToolkitStartWatch& operator=(const TToolkitStartWatch&) = delete;

  private:
    std::string FProblem;
};
