#include "ui/app/waylandFrames.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QVersionNumber>
#include <QWindow>

#include <dlfcn.h>

#include <cstddef>
#include <cstring>
#include <typeinfo>

namespace {

constexpr int LastFrameWaitMs = 100;

// The platform's own wait for the answer to a window's last frame, a member function of
// its window class, QtWaylandClient::QWaylandWindow::waitForFrameSync(int), which no
// public header declares. Called as a function whose first argument is the object, as the
// C++ ABI passes it; true when the answer came.
using TWaitForFrame = bool (*)(void* PlatformWindow, int TimeoutMs);

TWaitForFrame FindWaitForFrame() {
    // Loaded by the platform plugin already; this only looks it up.
    void* Library = dlopen("libQt6WaylandClient.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (Library == nullptr) return nullptr;
    void* Symbol = dlsym(Library, "_ZN15QtWaylandClient14QWaylandWindow16waitForFrameSyncEi");
    dlclose(Library);
    TWaitForFrame Wait = nullptr;
    static_assert(sizeof Wait == sizeof Symbol);
    std::memcpy(&Wait, &Symbol, sizeof Wait);
    return Wait;
}

// The platform's window behind a widget's window, or null for another kind. QWindow::handle
// points at a base class part of it; the C++ ABI keeps, just before each virtual table,
// the whole object's type, and before that the offset from the part that points to the
// table to the start of the whole object. A widget's window on Wayland is the platform's
// QWaylandShmWindow, whose single base is the window class the wait belongs to.
void* WaylandWidgetWindow(void* Part) {
    const auto* VirtualTable = *static_cast<const void* const* const*>(Part);
    const auto* Type = static_cast<const std::type_info*>(VirtualTable[-1]);
    if (std::strcmp(Type->name(), "N15QtWaylandClient17QWaylandShmWindowE") != 0) return nullptr;
    const auto OffsetToWhole = reinterpret_cast<std::ptrdiff_t>(VirtualTable[-2]);
    return static_cast<char*>(Part) + OffsetToWhole;
}

// Lives as long as the application, as a child of it.
class TLastFrameWait : public QObject {
  public:
    TLastFrameWait(QObject* Application, TWaitForFrame Wait) : QObject(Application), FWait(Wait) {}

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::PlatformSurface || !Watched->isWindowType()) return false;
        auto* Window = static_cast<QWindow*>(Watched);
        // The window emits visibleChanged before its platform part hides it.
        if (static_cast<QPlatformSurfaceEvent*>(Event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
            connect(Window, &QWindow::visibleChanged, this, &TLastFrameWait::VisibleChanged,
                    Qt::UniqueConnection);
        } else {
            WaitForLastFrame(Window);
        }
        return false;
    }

  private:
    void VisibleChanged(bool Visible) {
        if (!Visible) WaitForLastFrame(qobject_cast<QWindow*>(sender()));
    }

    void WaitForLastFrame(QWindow* Window) const {
        if (Window == nullptr || Window->handle() == nullptr) return;
        if (void* Platform = WaylandWidgetWindow(Window->handle())) FWait(Platform, LastFrameWaitMs);
    }

    TWaitForFrame FWait;
};

} // namespace

void WaitForTheLastFrameBeforeHiding() {
    static QPointer<TLastFrameWait> Filter;
    if (!Filter.isNull()) return; // once for the application
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    // The fault, and the classes relied on above, were checked on Qt 6.4 only.
    const QVersionNumber Toolkit = QLibraryInfo::version();
    if (Toolkit.majorVersion() != 6 || Toolkit.minorVersion() != 4) return;
    if (const TWaitForFrame Wait = FindWaitForFrame()) {
        Filter = new TLastFrameWait(qApp, Wait);
        qApp->installEventFilter(Filter);
    }
}
