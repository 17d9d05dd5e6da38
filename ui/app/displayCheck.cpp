#include "ui/app/displayCheck.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

std::string_view Env(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value == nullptr ? std::string_view() : std::string_view(Value);
}

std::string NoDisplay(const std::string& Why) {
    return "spiralux-tessen: " + Why +
           "; to run it without a desktop, start it as: xvfb-run -a spiralux-tessen";
}

// The platform names the toolkit tries, in order, without their options ("xcb:nograb"
// is "xcb").
std::vector<std::string> PlatformNames() {
    const std::string_view Listed = Env("QT_QPA_PLATFORM");
    if (Listed.empty()) {
        if (Env("WAYLAND_DISPLAY").empty()) return {"xcb"};
        return {"wayland", "xcb"};
    }
    std::vector<std::string> Names;
    std::size_t Start = 0;
    while (Start <= Listed.size()) {
        std::size_t End = Listed.find(';', Start);
        if (End == std::string_view::npos) End = Listed.size();
        const std::string_view Entry = Listed.substr(Start, End - Start);
        Names.emplace_back(Entry.substr(0, Entry.find(':')));
        Start = End + 1;
    }
    return Names;
}

bool HasWaylandPlugin() {
    QStringList Folders = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                              .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    Folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& Folder : Folders) {
        const QDir Platforms(Folder + QStringLiteral("/platforms"));
        if (!Platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Whether a compositor listens on the socket WAYLAND_DISPLAY names (a path, or a name in
// XDG_RUNTIME_DIR).
bool WaylandSocketAnswers() {
    const std::string_view Name = Env("WAYLAND_DISPLAY");
    if (Name.empty()) return false;
    std::string Path(Name);
    if (Name.front() != '/') {
        const std::string_view RuntimeDir = Env("XDG_RUNTIME_DIR");
        if (RuntimeDir.empty()) return false;
        Path = std::string(RuntimeDir) + "/" + Path;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Path.size() >= sizeof Address.sun_path) return false;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0) return false;
    const bool Answers =
        connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    close(Socket);
    return Answers;
}

} // namespace

TDisplayCheck::TDisplayCheck() {
    std::string WaylandProblem;
    for (const std::string& Name : PlatformNames()) {
        if (Name == "xcb") {
            if (X11Reachable()) return;
        } else if (Name.rfind("wayland", 0) == 0) {
            if (WaylandSocketAnswers() && HasWaylandPlugin()) {
                FProblem.clear();
                return;
            }
            if (WaylandProblem.empty())
                WaylandProblem = NoDisplay("cannot reach the Wayland display '" +
                                           std::string(Env("WAYLAND_DISPLAY")) + "'");
        } else {
            FProblem.clear(); // a platform of the toolkit's own, such as offscreen
            return;
        }
    }
    // The X11 reason, when X11 was tried: it names DISPLAY, the usual way in.
    if (FProblem.empty()) FProblem = WaylandProblem;
    if (FProblem.empty()) FProblem = NoDisplay("no platform to show its windows on");
}

bool TDisplayCheck::X11Reachable() {
    if (FConnection != nullptr) return true;
    const std::string Name(Env("DISPLAY"));
    if (Name.empty()) {
        FProblem = NoDisplay("no display to show its windows on (DISPLAY is not set)");
        return false;
    }
    FConnection = XOpenDisplay(Name.c_str());
    if (FConnection == nullptr) {
        FProblem = NoDisplay("cannot open the display '" + Name + "'");
        return false;
    }
    FProblem.clear();
    return true;
}

TDisplayCheck::~TDisplayCheck() {
    if (FConnection != nullptr) XCloseDisplay(static_cast<Display*>(FConnection));
}
