#include "ui/main/frMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include <functional>
#include <utility>

#include "ui/common/guarded.h"
#include "ui/widgets/paintBox.h"

namespace {

// Shows an object's events to a function first; the function returns true for an
// event it has consumed.
class TEventHook : public QObject {
  public:
    TEventHook(QObject* Parent, std::function<bool(QObject*, QEvent*)> OnEvent)
        : QObject(Parent), FOnEvent(std::move(OnEvent)) {}

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override { return FOnEvent(Watched, Event); }

  private:
    std::function<bool(QObject*, QEvent*)> FOnEvent;
};

bool IsMouseButtonEvent(const QEvent* Event) {
    return Event->type() == QEvent::MouseButtonPress ||
           Event->type() == QEvent::MouseButtonDblClick ||
           Event->type() == QEvent::MouseButtonRelease;
}

} // namespace

// Enter in the boxes, Esc, Alt+Left and Alt+Right, the picture's own keys, and the
// mouse's back and forward buttons, which go back and forward as Alt+Left and Alt+Right do.
void TForm1::SetupKeys() {
    for (QLineEdit* Edit : {Edit1, Edit2, Edit3, Edit4, Edit7, Edit8, Edit9})
        ConnectGuarded(Edit, &QLineEdit::returnPressed, this,
                       [this] { SpeedButton1Click(nullptr); });
    auto Shortcut = [this](const QKeySequence& Keys, void (TForm1::*Handler)(QObject*)) {
        ConnectGuarded(new QShortcut(Keys, this), &QShortcut::activated, this, Handler);
    };
    Shortcut(QKeySequence(Qt::Key_Escape), &TForm1::SpeedButton2Click);
    Shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &TForm1::ViewBack);
    Shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), &TForm1::ViewForward);

    // The picture's own keys: those of the glyph buttons clicked with Shift, and Back.
    PaintBox1->setFocusPolicy(Qt::FocusPolicy(PaintBox1->focusPolicy() | Qt::ClickFocus));
    PaintBox1->installEventFilter(new TEventHook(PaintBox1, [this](QObject*, QEvent* Event) {
        if (Event->type() != QEvent::KeyPress || IsGestureArmed()) return false;
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        bool Known = true;
        Guarded(this, [&] {
            switch (Key) {
            case Qt::Key_Left:
                PanButton(TViewAxes::X, true, true);
                break;
            case Qt::Key_Right:
                PanButton(TViewAxes::X, false, true);
                break;
            case Qt::Key_Up:
                PanButton(TViewAxes::Y, true, true);
                break;
            case Qt::Key_Down:
                PanButton(TViewAxes::Y, false, true);
                break;
            case Qt::Key_Plus:
                ZoomButton(true, true);
                break;
            case Qt::Key_Minus:
                ZoomButton(false, true);
                break;
            case Qt::Key_Backspace:
                ViewBack(PaintBox1);
                break;
            default:
                Known = false;
            }
        });
        return Known;
    }));

    // The mouse's back and forward buttons anywhere in the window; no control sees them.
    qApp->installEventFilter(new TEventHook(this, [this](QObject* Watched, QEvent* Event) {
        if (!IsMouseButtonEvent(Event)) return false;
        const Qt::MouseButton Button = static_cast<QMouseEvent*>(Event)->button();
        if (Button != Qt::BackButton && Button != Qt::ForwardButton) return false;
        const auto* Widget = qobject_cast<QWidget*>(Watched);
        if (Widget == nullptr || Widget->window() != this) return false;
        if (Event->type() != QEvent::MouseButtonRelease) {
            Guarded(this, [&] {
                if (Button == Qt::BackButton)
                    ViewBack(nullptr);
                else
                    ViewForward(nullptr);
            });
        }
        return true;
    }));
}
