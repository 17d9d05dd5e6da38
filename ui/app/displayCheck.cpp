#include "ui/app/displayCheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "ui/app/platformChoice.h"

namespace {

std::string Env(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value == nullptr ? std::string() : std::string(Value);
}

TPlatformSetting SettingOfEnvironment() {
    TPlatformSetting Setting;
    Setting.Listed = Env("QT_QPA_PLATFORM");
    Setting.SessionType = Env("XDG_SESSION_TYPE");
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) Setting.WaylandDisplay = Env("WAYLAND_DISPLAY");
    Setting.X11Display = Env("DISPLAY");
    return Setting;
}

// Whether a platform plugin the toolkit would load names Name among its keys. Only the
// plugins' metadata is read; none is loaded.
bool PlatformInstalled(const std::string& Name) {
    QStringList Folders;
    const QString Own = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!Own.isEmpty()) Folders << Own;
    for (const QString& Path : QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                                   .split(QLatin1Char(':'), Qt::SkipEmptyParts))
        Folders << Path + QStringLiteral("/platforms");
    Folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    const QString Key = QString::fromStdString(Name);
    for (const QString& Folder : Folders) {
        const QDir Plugins(Folder);
        for (const QString& File : Plugins.entryList(QDir::Files)) {
            const QJsonObject Data = QPluginLoader(Plugins.filePath(File)).metaData();
            if (!Data.value(QStringLiteral("IID")).toString().contains(
                    QStringLiteral("QPlatformIntegrationFactoryInterface")))
                continue;
            const QJsonArray Keys =
                Data.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            for (const auto& Each : Keys)
                if (Each.toString().compare(Key, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

// Whether a compositor listens on the socket named (a path, or a name in XDG_RUNTIME_DIR).
bool WaylandSocketAnswers(const std::string& Name) {
    std::string Path = Name;
    if (Name.front() != '/') {
        const std::string RuntimeDir = Env("XDG_RUNTIME_DIR");
        if (RuntimeDir.empty()) return false;
        Path = RuntimeDir + "/" + Name;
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
    const TPlatformSetting Setting = SettingOfEnvironment();
    TPlatformProbe Probe;
    Probe.Installed = PlatformInstalled;
    Probe.WaylandAnswers = [&Setting] { return WaylandSocketAnswers(WaylandSocketName(Setting)); };
    Probe.X11Answers = [this, &Setting] {
        if (FConnection == nullptr) FConnection = XOpenDisplay(Setting.X11Display.c_str());
        return FConnection != nullptr;
    };
    FProblem = PlatformProblem(Setting, Probe);
}

TDisplayCheck::~TDisplayCheck() {
    if (FConnection != nullptr) XCloseDisplay(static_cast<Display*>(FConnection));
}
