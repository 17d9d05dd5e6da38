#include "ui/app/platformChoice.h"

#include <string_view>

namespace {

bool IsWayland(const std::string& Name) {
    return Name.rfind("wayland", 0) == 0; // wayland, wayland-egl, ...
}

bool IsDesktopSession(const std::string& SessionType) {
    return SessionType == "wayland" || SessionType == "x11";
}

std::string JoinedLine(const std::vector<std::string>& Reasons, bool WithoutDesktop) {
    std::string Line = "spiralux-tessen: ";
    for (std::size_t k = 0; k < Reasons.size(); ++k)
        Line += (k == 0 ? "" : "; ") + Reasons[k];
    if (WithoutDesktop)
        Line += "; to run it without a desktop, start it as: xvfb-run -a spiralux-tessen";
    return Line;
}

} // namespace

std::string WaylandSocketName(const TPlatformSetting& Setting) {
    if (!Setting.WaylandDisplay || Setting.WaylandDisplay->empty()) return "wayland-0";
    return *Setting.WaylandDisplay;
}

std::vector<std::string> ChosenPlatforms(const TPlatformSetting& Setting) {
    if (Setting.Listed.empty()) {
        if (Setting.WaylandDisplay || Setting.SessionType == "wayland") return {"wayland", "xcb"};
        return {"xcb"};
    }
    std::vector<std::string> Names;
    const std::string_view Listed = Setting.Listed;
    std::size_t Start = 0;
    while (Start <= Listed.size()) {
        std::size_t End = Listed.find(';', Start);
        if (End == std::string_view::npos) End = Listed.size();
        const std::string_view Entry = Listed.substr(Start, End - Start);
        if (!Entry.empty()) Names.emplace_back(Entry.substr(0, Entry.find(':')));
        Start = End + 1;
    }
    return Names;
}

std::string PlatformProblem(const TPlatformSetting& Setting, const TPlatformProbe& Probe) {
    std::vector<std::string> Reasons;
    bool DesktopSeen = IsDesktopSession(Setting.SessionType);
    bool DisplayTried = false;
    for (const std::string& Name : ChosenPlatforms(Setting)) {
        if (!Probe.Installed(Name)) {
            if (IsWayland(Name)) {
                // The socket still tells whether this is a Wayland desktop.
                DisplayTried = true;
                DesktopSeen = DesktopSeen || Probe.WaylandAnswers();
                Reasons.push_back("the toolkit's Wayland plugin is missing: install qt6-wayland, "
                                  "or run it with QT_QPA_PLATFORM=xcb");
            } else if (!Setting.Listed.empty()) {
                Reasons.push_back("the toolkit has no platform '" + Name +
                                  "' (QT_QPA_PLATFORM names it; unset it to let the toolkit "
                                  "choose)");
            } else {
                Reasons.push_back("the toolkit's plugin for the platform '" + Name +
                                  "' is missing");
            }
        } else if (Name == "xcb") {
            DisplayTried = true;
            if (Setting.X11Display.empty()) {
                Reasons.push_back("no display to show its windows on (DISPLAY is not set)");
            } else if (Probe.X11Answers()) {
                return {};
            } else {
                Reasons.push_back("cannot open the display '" + Setting.X11Display + "'");
            }
        } else if (IsWayland(Name)) {
            DisplayTried = true;
            if (Probe.WaylandAnswers()) return {};
            Reasons.push_back("cannot reach the Wayland display '" + WaylandSocketName(Setting) + "'");
        } else {
            return {}; // a platform of the toolkit's own, such as offscreen
        }
    }
    if (Reasons.empty()) Reasons.push_back("no platform to show its windows on");
    // A platform named wrongly in a desktop session is a slip, not a missing desktop.
    if (!DisplayTried)
        DesktopSeen = DesktopSeen || !Setting.X11Display.empty() || Setting.WaylandDisplay;
    return JoinedLine(Reasons, !DesktopSeen);
}
