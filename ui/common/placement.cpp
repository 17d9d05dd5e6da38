#include "ui/common/placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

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

void KeepDialogWhole(QDialog* Dialog) {
    QWindow* Window = Dialog->windowHandle();
    if (Window == nullptr || Window->property("spiraluxKeptWhole").toBool()) return;
    Window->setProperty("spiraluxKeptWhole", true);
    constexpr Qt::WindowStates Large = Qt::WindowMaximized | Qt::WindowFullScreen;
    // On X11 a request is taken back at once. A Wayland client learns of the request
    // only once it has gone out (the toolkit's title bar asks on its own), and a
    // compositor that answers it configures the window at its own size: committing the
    // fixed size then is a protocol error that ends the program. So there the window
    // may take the compositor's size meanwhile, the state is taken back once that size
    // has come, and the fixed size holds again once the window is back at it.
    const auto Lifted = std::make_shared<bool>(false);
    const auto TakeBack = [Window, Dialog, Lifted, Large] {
        const QSize Fixed = Dialog->minimumSize();
        if (*Lifted && !(Window->windowStates() & Large) && Window->size() == Fixed) {
            Window->setMaximumSize(Fixed);
            *Lifted = false;
        } else if (*Lifted && (Window->windowStates() & Large) && Window->size() != Fixed) {
            Window->setWindowStates(Window->windowStates() & ~Large);
        }
    };
    QObject::connect(Window, &QWindow::windowStateChanged, Dialog,
                     [Window, Lifted, Large, TakeBack](Qt::WindowState) {
                         const Qt::WindowStates States = Window->windowStates();
                         if (States & Qt::WindowMinimized)
                             Window->setWindowStates(States & ~Qt::WindowMinimized);
                         if (!(States & Large)) return TakeBack();
                         if (PlatformPlacesWindows()) {
                             Window->setWindowStates(States & ~Large);
                         } else if (!*Lifted) {
                             *Lifted = true;
                             Window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
                             // A compositor that refuses (mutter may) answers nothing: the
                             // fixed size comes back all the same, long after any answer.
                             QTimer::singleShot(1000, Window, [Window, Lifted, Large] {
                                 if (*Lifted && Window->size() == Window->minimumSize()) {
                                     Window->setWindowStates(Window->windowStates() & ~Large);
                                     Window->setMaximumSize(Window->minimumSize());
                                     *Lifted = false;
                                 }
                             });
                         }
                     });
    QObject::connect(Window, &QWindow::widthChanged, Dialog, TakeBack);
    QObject::connect(Window, &QWindow::heightChanged, Dialog, TakeBack);
}
