#include "ui/common/placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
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

void KeepDialogWhole(QDialog* Dialog) {
    QWindow* Window = Dialog->windowHandle();
    if (Window == nullptr || Window->property("spiraluxKeptWhole").toBool()) return;
    Window->setProperty("spiraluxKeptWhole", true);
    // The platform has been asked already when this runs: the request is taken back as
    // the state changes. (Under weston, Qt 6.4's own title bar still ends the program:
    // its maximize button asks, and the compositor's answer is applied and committed at
    // the fixed size before anything of the program runs.)
    QObject::connect(Window, &QWindow::windowStateChanged, Dialog, [Window](Qt::WindowState) {
        const Qt::WindowStates Unwanted =
            Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
        if (Window->windowStates() & Unwanted)
            Window->setWindowStates(Window->windowStates() & ~Unwanted);
    });
}
