#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The environment the toolkit chooses its platform by.
struct TPlatformSetting {
    std::string Listed;                        // QT_QPA_PLATFORM
    std::string SessionType;                   // XDG_SESSION_TYPE
    std::optional<std::string> WaylandDisplay; // WAYLAND_DISPLAY, when set
    std::string X11Display;                    // DISPLAY
};

// What only the system can answer; asked only for the platforms the toolkit would try.
struct TPlatformProbe {
    std::function<bool(const std::string& Name)> Installed; // the toolkit has the plugin
    std::function<bool()> WaylandAnswers; // a compositor listens on the Wayland socket
    std::function<bool()> X11Answers;     // the X server DISPLAY names accepts us
};

// The platform names the toolkit tries, in its order and without their options
// ("xcb:nograb" is "xcb"): those QT_QPA_PLATFORM lists, or else Wayland first where
// WAYLAND_DISPLAY is set or the session is a Wayland one, then X11.
std::vector<std::string> ChosenPlatforms(const TPlatformSetting& Setting);

// The socket name libwayland connects to: WAYLAND_DISPLAY, or wayland-0.
std::string WaylandSocketName(const TPlatformSetting& Setting);

// Empty when a platform the toolkit tries can start; otherwise one line for the user
// that names each cause and its remedy, suggesting a virtual X server only where no
// desktop session is in sight.
std::string PlatformProblem(const TPlatformSetting& Setting, const TPlatformProbe& Probe);
