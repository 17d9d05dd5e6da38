#include "ui/common/placement.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The lowest start that keeps Length inside First .. First + Room - 1 when it fits, and
// First otherwise.
int FitStart(int Start, int Length, int First, int Room) {
    return std::clamp(Start, First, std::max(First, First + Room - Length));
}

} // namespace

bool PlatformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void FitIntoAvailableArea(QWidget* Window, bool MayShrink) {
    // A window of the platform knows its frame, where the platform tells it, before it
    // shows.
    if (!Window->testAttribute(Qt::WA_WState_Created)) Window->winId();
    QScreen* Screen = QGuiApplication::screenAt(Window->frameGeometry().center());
    if (!Screen) Screen = Window->screen();
    if (!Screen) return;
    const QRect Area = Screen->availableGeometry();
    const QRect Client = Window->geometry();
    QRect Frame = Window->frameGeometry();
    const QMargins Border(Client.left() - Frame.left(), Client.top() - Frame.top(),
                          Frame.right() - Client.right(), Frame.bottom() - Client.bottom());
    if (MayShrink) {
        const QSize Fitting =
            Client.size().boundedTo(Area.size().shrunkBy(Border)).expandedTo(Window->minimumSize());
        if (Fitting != Client.size()) Window->resize(Fitting);
        Frame.setSize(Fitting.grownBy(Border));
    }
    if (!PlatformPlacesWindows()) return;
    Window->move(FitStart(Frame.left(), Frame.width(), Area.left(), Area.width()),
                 FitStart(Frame.top(), Frame.height(), Area.top(), Area.height()));
}

void CentreOnParentWindow(QWidget* Dialog) {
    if (!PlatformPlacesWindows()) return;
    if (QWidget* Parent = Dialog->parentWidget()) {
        QRect Frame = Dialog->frameGeometry();
        Frame.moveCenter(Parent->window()->frameGeometry().center());
        Dialog->move(Frame.topLeft());
    }
    FitIntoAvailableArea(Dialog, false);
}

namespace {

constexpr Qt::WindowStates Large = Qt::WindowMaximized | Qt::WindowFullScreen;

// A Wayland client learns of a maximize or full-screen request only once it has gone
// out (the toolkit's title bar asks on its own), and the compositor's answer, a
// configure at the compositor's size, is applied and acknowledged inside the toolkit
// before the program hears of it. While the last configure applied says maximized,
// every commit must be at the compositor's size, or the compositor ends the program
// with a protocol error; so the window's maximum size is lifted from the moment a
// request is seen until the compositor has both answered it and applied the state taken
// back. The compositor's applied states arrive as spontaneous state-change events on the
// window; the program's own requests change the state without one. A compositor may
// deliver configures sent before the request first, in the state the window had: only
// an answer in the large state ends the wait. And weston drops a request to leave a
// state that comes before the client has committed a frame in it (it compares with the
// state last committed): the request to leave is repeated until it is answered.
// It lives as long as the window it watches, whose dialog outlives it.
class TWaylandSizeKeeper : public QObject {
  public:
    TWaylandSizeKeeper(QWindow* Kept, QDialog* Owner) : QObject(Kept), Window(Kept), Dialog(Owner) {
        Window->installEventFilter(this);
        // A compositor that refuses (mutter refuses to maximize a fixed-size window)
        // answers nothing: the request is taken back and the wait ends all the same,
        // long after any answer would have come (weston answers within milliseconds).
        Refusal.setSingleShot(true);
        Refusal.setInterval(3000);
        QObject::connect(&Refusal, &QTimer::timeout, this, [this] {
            Asked = false;
            Window->setWindowStates(Window->windowStates() & ~Large);
            Restore();
        });
        Leave.setInterval(100);
        QObject::connect(&Leave, &QTimer::timeout, this, [this] { TakeBack(); });
    }

    // The window's state changed, by the program's request or the compositor's answer.
    void StateChanged() {
        if (!(Window->windowStates() & Large)) return;
        Asked = true;
        Refusal.start();
        if (Lifted) return;
        Lifted = true;
        Window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == Window && Event->type() == QEvent::WindowStateChange &&
            Event->spontaneous()) {
            CompositorLarge = bool(Window->windowStates() & Large);
            if (CompositorLarge) {
                Asked = false;
                Refusal.stop();
                TakeBack();
                Leave.start();
            } else {
                Leave.stop();
                Restore();
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

  private:
    void TakeBack() { Window->setWindowStates(Window->windowStates() & ~Large); }

    // The fixed size again once the compositor holds the window in no large state and
    // has no request of it to answer. It may still suggest its large size: in the normal
    // state the client chooses its size.
    void Restore() {
        if (!Lifted || Asked || CompositorLarge) return;
        Lifted = false;
        const QSize Fixed = Dialog->minimumSize();
        Window->setMaximumSize(Fixed);
        if (Window->size() != Fixed) Window->resize(Fixed);
    }

    QWindow* Window;
    QDialog* Dialog;
    bool Lifted = false;
    bool Asked = false;
    bool CompositorLarge = false;
    QTimer Refusal;
    QTimer Leave;
};

} // namespace

void KeepDialogWhole(QDialog* Dialog) {
    QWindow* Window = Dialog->windowHandle();
    if (Window == nullptr || Window->property("spiraluxKeptWhole").toBool()) return;
    Window->setProperty("spiraluxKeptWhole", true);
    // On X11 a request is taken back at once: the window manager asks before it changes
    // anything. On Wayland the compositor's size is taken for the moment (above).
    TWaylandSizeKeeper* Keeper =
        PlatformPlacesWindows() ? nullptr : new TWaylandSizeKeeper(Window, Dialog);
    QObject::connect(Window, &QWindow::windowStateChanged, Dialog,
                     [Window, Keeper](Qt::WindowState) {
                         const Qt::WindowStates States = Window->windowStates();
                         if (States & Qt::WindowMinimized)
                             Window->setWindowStates(States & ~Qt::WindowMinimized);
                         if (Keeper)
                             Keeper->StateChanged();
                         else if (States & Large)
                             Window->setWindowStates(States & ~Large);
                     });
}
