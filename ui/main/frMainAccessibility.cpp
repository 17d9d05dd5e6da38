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
    TForm1* Form = this;
    NameControls({
        {Form->PaintBox1, QStringLiteral("Fractal picture")},
        {Form->SpeedButton1, QStringLiteral("Start")},
        {Form->SpeedButton2, QStringLiteral("Stop")},
        {Form->ProgressBar1, QStringLiteral("Render progress")},
        {Form->Edit1, QStringLiteral("X minimum (left edge)")},
        {Form->Edit2, QStringLiteral("X maximum (right edge)")},
        {Form->Edit3, QStringLiteral("Y minimum (top edge)")},
        {Form->Edit4, QStringLiteral("Y maximum (bottom edge)")},
        {Form->Edit9, QStringLiteral("Iteration limit")},
        {Form->SpeedButton3, QStringLiteral("Pan left")},
        {Form->SpeedButton4, QStringLiteral("Pan right")},
        {Form->SpeedButton5, QStringLiteral("Pan up")},
        {Form->SpeedButton6, QStringLiteral("Pan down")},
        {Form->SpeedButton7, QStringLiteral("Zoom in")},
        {Form->SpeedButton8, QStringLiteral("Zoom out")},
        {Form->ComboBox1, QStringLiteral("Gradient")},
        {Form->SpeedButton9, QStringLiteral("Edit gradients")},
        {Form->SpeedButton10, QStringLiteral("New gradient")},
        {Form->ComboBox2, QStringLiteral("Formula")},
        {Form->Edit7, QStringLiteral("Constant x0")},
        {Form->Edit8, QStringLiteral("Constant y0")},
        {Form->Button2, QStringLiteral("Help")},
        {Form->Button1, QStringLiteral("About")},
    });
    NameItemsByNumber(Form->ComboBox1->model(), QStringLiteral("Gradient %1"));
    // Reading order: the picture on the left, then the side column group by group, left
    // to right within a row.
    SetTabChain(Form,
                {Form->PaintBox1,     Form->SpeedButton1, Form->SpeedButton2, Form->Edit1,
                 Form->Edit2,         Form->Edit3,        Form->Edit4,        Form->Edit9,
                 Form->SpeedButton3,  Form->SpeedButton4, Form->SpeedButton5, Form->SpeedButton6,
                 Form->SpeedButton7,  Form->SpeedButton8, Form->ComboBox1,    Form->SpeedButton9,
                 Form->SpeedButton10, Form->ComboBox2,    Form->Edit7,        Form->Edit8,
                 Form->Button2,       Form->Button1});
    OutlineFocus(Form->PaintBox1);
    // The window opens with the keyboard on Start.
    Form->SpeedButton1->setFocus(Qt::OtherFocusReason);
    new TRenderFocus(Form->SpeedButton1, Form->SpeedButton2);
    for (QLineEdit* Box :
         {Form->Edit1, Form->Edit2, Form->Edit3, Form->Edit4, Form->Edit7, Form->Edit8})
        ShowStartOnLeave(Box);
    // Ctrl+Q closes the window as its close button does, which ends the program. The
    // shortcut belongs to this window alone: in the modal windows it does nothing.
    auto* Quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), Form);
    QObject::connect(Quit, &QShortcut::activated, Form, &QWidget::close);
    NameArrowButtons(Form);
    MirrorToolTips(Form);
}
