#include "ui/main/frMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "ui/common/eventHook.h"
#include "ui/common/guarded.h"
#include "ui/widgets/paintBox.h"

namespace {

// Keeps the keyboard on the render control: a focused Start hands its focus to Stop as
// a render begins, and a focused Stop hands it back to Start as the render ends, rather
// than letting it fall to whatever follows the button that was disabled. The hand-over
// happens when the other button becomes enabled, which the window does before it
// disables the focused one, so that no other control ever receives the focus between.
class TRenderFocus : public QObject {
  public:
    TRenderFocus(QWidget* Start, QWidget* Stop)
        : QObject(Start), FStart(Start), FStop(Stop), FHolder(Start) {
        Start->installEventFilter(this);
        Stop->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &TRenderFocus::FocusChanged);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::EnabledChange) return false;
        auto* Button = static_cast<QWidget*>(Watched);
        QWidget* Other = Button == FStart ? FStop : FStart;
        if (Button->isEnabled() && FHolder == Other) Pass(Button);
        return false;
    }

  private:
    void FocusChanged(QWidget* Old, QWidget* Now) {
        // A button that lost the focus by being disabled keeps its claim to it.
        if (Old && Old == FHolder && !Old->isEnabled()) return;
        if (Now == FStart || Now == FStop)
            FHolder = Now;
        else if (Now && Now->window() == FStart->window())
            FHolder = nullptr;
    }

    void Pass(QWidget* To) {
        FHolder = To;
        To->setFocus(Qt::OtherFocusReason);
    }

    QWidget* FStart;
    QWidget* FStop;
    QWidget* FHolder;
};

bool IsMouseButtonEvent(const QEvent* Event) {
    return Event->type() == QEvent::MouseButtonPress ||
           Event->type() == QEvent::MouseButtonDblClick ||
           Event->type() == QEvent::MouseButtonRelease;
}

} // namespace

// Enter in the boxes, Esc, Alt+Left and Alt+Right, Ctrl+Q, the picture's own keys, the
// mouse's back and forward buttons, which go back and forward as Alt+Left and Alt+Right
// do, and the keyboard's hand-over between Start and Stop.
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
    // Ctrl+Q closes the window as its close button does, which ends the program. The
    // shortcut belongs to this window alone: in the modal windows it does nothing.
    auto* Quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    QObject::connect(Quit, &QShortcut::activated, this, &QWidget::close);
    new TRenderFocus(SpeedButton1, SpeedButton2);

    // The picture's own keys: those of the glyph buttons clicked with Shift, and Back.
    PaintBox1->setFocusPolicy(Qt::FocusPolicy(PaintBox1->focusPolicy() | Qt::ClickFocus));
    HookEvents(PaintBox1, [this](QObject*, QEvent* Event) {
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
    });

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
