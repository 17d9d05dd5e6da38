#include "ui/main/frMain.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "ui/widgets/accessibleControls.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/showStartOnLeave.h"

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

} // namespace

void TForm1::SetupAccessibility() {
    NameControls({
        {PaintBox1, QStringLiteral("Fractal picture")},
        {SpeedButton1, QStringLiteral("Start")},
        {SpeedButton2, QStringLiteral("Stop")},
        {ProgressBar1, QStringLiteral("Render progress")},
        {Edit1, QStringLiteral("X minimum (left edge)")},
        {Edit2, QStringLiteral("X maximum (right edge)")},
        {Edit3, QStringLiteral("Y minimum (top edge)")},
        {Edit4, QStringLiteral("Y maximum (bottom edge)")},
        {Edit9, QStringLiteral("Iteration limit")},
        {SpeedButton3, QStringLiteral("Pan left")},
        {SpeedButton4, QStringLiteral("Pan right")},
        {SpeedButton5, QStringLiteral("Pan up")},
        {SpeedButton6, QStringLiteral("Pan down")},
        {SpeedButton7, QStringLiteral("Zoom in")},
        {SpeedButton8, QStringLiteral("Zoom out")},
        {ComboBox1, QStringLiteral("Gradient")},
        {SpeedButton9, QStringLiteral("Edit gradients")},
        {SpeedButton10, QStringLiteral("New gradient")},
        {ComboBox2, QStringLiteral("Formula")},
        {Edit7, QStringLiteral("Constant x0")},
        {Edit8, QStringLiteral("Constant y0")},
        {Button2, QStringLiteral("Help")},
        {Button1, QStringLiteral("About")},
    });
    NameItemsByNumber(ComboBox1->model(), QStringLiteral("Gradient %1"));
    // Reading order: the picture on the left, then the side column group by group, left
    // to right within a row.
    SetTabChain(this, {PaintBox1,    SpeedButton1,  SpeedButton2, Edit1,        Edit2,
                       Edit3,        Edit4,         Edit9,        SpeedButton3, SpeedButton4,
                       SpeedButton5, SpeedButton6,  SpeedButton7, SpeedButton8, ComboBox1,
                       SpeedButton9, SpeedButton10, ComboBox2,    Edit7,        Edit8,
                       Button2,      Button1});
    OutlineFocus(PaintBox1);
    // The window opens with the keyboard on Start.
    SpeedButton1->setFocus(Qt::OtherFocusReason);
    new TRenderFocus(SpeedButton1, SpeedButton2);
    for (QLineEdit* Box : {Edit1, Edit2, Edit3, Edit4, Edit7, Edit8})
        ShowStartOnLeave(Box);
    // Ctrl+Q closes the window as its close button does, which ends the program. The
    // shortcut belongs to this window alone: in the modal windows it does nothing.
    auto* Quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    QObject::connect(Quit, &QShortcut::activated, this, &QWidget::close);
    NameArrowButtons(this);
    MirrorToolTips(this);
}
