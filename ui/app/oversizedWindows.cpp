#include "ui/app/oversizedWindows.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QMetaObject>
#include <QPaintDevice>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "ui/common/guarded.h"

namespace {

void KeepWithinMaximumSize(QWidget* Window) {
    // A window of fixed size is left at the size a window manager may insist on (a
    // tiling one does): sizing it back would start a tug of war, and its back buffer
    // is guarded all the same.
    if (Window->minimumSize() == Window->maximumSize()) return;
    const QSize Bounded = Window->size().boundedTo(Window->maximumSize());
    // Resized now, before the toolkit paints the window at the size it was given.
    if (Bounded != Window->size()) Window->resize(Bounded);
}

// The toolkit paints a window's widgets into the window's back buffer, which it could
// not allocate when the buffer's image has no paint engine.
bool HasBackBuffer(const QWidget* Widget) {
    QBackingStore* Store = Widget->window()->backingStore();
    // A store never sized has no image to ask about yet, and nothing painted into it.
    if (Store == nullptr || Store->size().isEmpty()) return true;
    QPaintDevice* Device = Store->paintDevice();
    return Device != nullptr && Device->paintEngine() != nullptr;
}

// Lives as long as the application, as a child of it.
class TOversizedWindowGuard : public QObject {
  public:
    explicit TOversizedWindowGuard(QObject* Application) : QObject(Application) {}

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (!Watched->isWidgetType()) return false;
        auto* Widget = static_cast<QWidget*>(Watched);
        if (Event->type() == QEvent::Resize && Widget->isWindow()) KeepWithinMaximumSize(Widget);
        if (Event->type() != QEvent::Paint) return false;
        if (HasBackBuffer(Widget)) {
            Forget(Widget->window());
            return false;
        }
        TellOnce(Widget->window());
        return true;
    }

  private:
    void Forget(QWidget* Window) {
        std::erase_if(FTold, [Window](const QPointer<QWidget>& Told) {
            return Told.isNull() || Told == Window;
        });
    }

    void TellOnce(QWidget* Window) {
        if (std::find(FTold.begin(), FTold.end(), Window) != FTold.end()) return;
        FTold.emplace_back(Window);
        // Not from inside the toolkit's painting: the box runs an event loop.
        QMetaObject::invokeMethod(
            this,
            [Target = QPointer<QWidget>(Window)] {
                if (!Target.isNull()) ShowErrorMessage(Target, "Out of memory");
            },
            Qt::QueuedConnection);
    }

    std::vector<QPointer<QWidget>> FTold;
};

} // namespace

void KeepOversizedWindowsAlive() {
    static QPointer<TOversizedWindowGuard> Guard;
    if (!Guard.isNull()) return; // once for the application
    Guard = new TOversizedWindowGuard(qApp);
    qApp->installEventFilter(Guard);
}
