#include "ui/app/outsideDestroy.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// QWidget::destroy is protected; a derived class hands out a pointer to it.
struct TNativeWindowAccess : QWidget {
    using QWidget::destroy;
};

QWidget* TopLevelWithNativeWindow(xcb_window_t Window) {
    for (QWidget* Widget : QApplication::topLevelWidgets()) {
        // internalWinId, unlike winId, never creates a native window.
        if (Widget->internalWinId() == Window) return Widget;
    }
    return nullptr;
}

// A window under a modal dialog ignores its close: the dialogs end first, each as Esc
// would end it.
void EndModalDialogs() {
    for (int Open = 0; Open < 16; ++Open) {
        auto* Modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (Modal == nullptr) return;
        Modal->reject();
    }
}

void TreatAsClosed(QWidget* Window) {
    if (auto* Dialog = qobject_cast<QDialog*>(Window)) {
        Dialog->reject();
    } else if (Window->windowType() == Qt::Window) {
        // The main window: its close ends the program.
        EndModalDialogs();
        Window->close();
        return;
    } else {
        Window->close(); // a popup or a tooltip
    }
    // Its next showing creates a native window in place of the destroyed one.
    if (!Window->isVisible()) (Window->*&TNativeWindowAccess::destroy)(true, true);
}

// Lives as long as the application, as a child of it.
class TOutsideDestroyFilter : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit TOutsideDestroyFilter(QObject* Application) : QObject(Application) {}

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
        if (EventType != "xcb_generic_event_t") return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        if ((Event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        const auto* Destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(Event);
        // The toolkit destroys the program's own windows once it has forgotten them, so
        // that the notice of such a destroy finds no window.
        if (QWidget* Window = TopLevelWithNativeWindow(Destroyed->window)) {
            // Not from inside the toolkit's event handling: the close may run event loops.
            QMetaObject::invokeMethod(
                this,
                [Target = QPointer<QWidget>(Window)] {
                    if (!Target.isNull()) TreatAsClosed(Target);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void CloseWindowsDestroyedFromOutside() {
    static QPointer<TOutsideDestroyFilter> Filter;
    if (!Filter.isNull()) return; // once for the application
    Filter = new TOutsideDestroyFilter(qApp);
    qApp->installNativeEventFilter(Filter);
}
