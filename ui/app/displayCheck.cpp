#include "ui/app/displayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace {

std::string_view Env(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value == nullptr ? std::string_view() : std::string_view(Value);
}

std::string NoDisplay(const std::string& Why) {
    return "spiralux-tessen: " + Why +
           "; to run it without a desktop, start it as: xvfb-run -a spiralux-tessen";
}

} // namespace

TDisplayCheck::TDisplayCheck() {
    const std::string_view Platform = Env("QT_QPA_PLATFORM");
    if (!Platform.empty() && Platform.substr(0, 3) != "xcb") return;
    if (Platform.empty() && !Env("WAYLAND_DISPLAY").empty()) return;
    const std::string Name(Env("DISPLAY"));
    if (Name.empty()) {
        FProblem = NoDisplay("no display to show its windows on (DISPLAY is not set)");
        return;
    }
    FConnection = XOpenDisplay(Name.c_str());
    if (FConnection == nullptr) FProblem = NoDisplay("cannot open the display '" + Name + "'");
}

TDisplayCheck::~TDisplayCheck() {
    if (FConnection != nullptr) XCloseDisplay(static_cast<Display*>(FConnection));
}
