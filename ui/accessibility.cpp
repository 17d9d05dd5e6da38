#include "ui/accessibility.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

#include "ui/accessibleControls.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/frAbout.h"
#include "ui/frGrad.h"
#include "ui/frMain.h"

namespace {

// Keeps the keyboard on the render control: a focused Start hands its focus to Stop as
// a render begins, and a focused Stop hands it back to Start as the render ends, rather
// than letting it fall to whatever follows the button that was disabled.
class TRenderFocus : public QObject {
  public:
    TRenderFocus(QWidget* Start, QWidget* Stop)
        : QObject(Start), FStart(Start), FStop(Stop), FHolder(Start) {
        Stop->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &TRenderFocus::FocusChanged);
    }

    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() != QEvent::EnabledChange) return false;
        if (FStop->isEnabled() && FHolder == FStart)
            Pass(FStop);
        else if (!FStop->isEnabled() && FHolder == FStop && FStart->isEnabled())
            Pass(FStart);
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

// The marker strip by keyboard: Left and Right select the previous and the next stop,
// Home and End the first and the last, each as a click on its marker does. A marker that
// a click cannot reach, because a lower stop's marker covers it, is passed over. The strip
// is not a Tab stop, so the same keys with Alt work from anywhere in the editor.
class TStopKeys : public QObject {
  public:
    explicit TStopKeys(TForm2* Form) : QObject(Form->PaintBox2), FForm(Form) {
        Form->PaintBox2->installEventFilter(this);
        for (Qt::Key Key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
            new QShortcut(QKeySequence(Qt::ALT | Key), Form, [this, Key] { Press(Key); });
    }

    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress) return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->modifiers() & ~Qt::KeypadModifier) return false;
        return Press(Key->key());
    }

  private:
    // Returns whether Key is one of the strip's keys.
    bool Press(int Key) {
        const int Count = StopCount();
        switch (Key) {
        case Qt::Key_Left:
            if (Count > 0) Select(std::max(SelectedStop - 1, 0), -1);
            return true;
        case Qt::Key_Right:
            if (Count > 0) Select(std::min(SelectedStop + 1, Count - 1), +1);
            return true;
        case Qt::Key_Home:
            if (Count > 0) Select(0, +1);
            return true;
        case Qt::Key_End:
            if (Count > 0) Select(Count - 1, -1);
            return true;
        default:
            return false;
        }
    }

    const TGrad* Current() const {
        const int Row = FForm->ListBox1->currentRow();
        if (Row < 0 || Row >= static_cast<int>(EditorGradients.size())) return nullptr;
        return &EditorGradients[static_cast<std::size_t>(Row)];
    }
    int StopCount() const {
        const TGrad* Grad = Current();
        return Grad ? static_cast<int>(Grad->Positions.size()) : 0;
    }
    int MarkerX(int Stop) const {
        return FForm->StopToX(Current()->Positions[static_cast<std::size_t>(Stop)]);
    }

    // Selects Stop, or the first stop from it in Direction that a click can reach.
    void Select(int Stop, int Direction) {
        while (Stop >= 0 && Stop < StopCount() && FForm->StopAtX(MarkerX(Stop)) != Stop)
            Stop += Direction;
        if (Stop < 0 || Stop >= StopCount()) return;
        const int X = MarkerX(Stop);
        TPaintBox* Strip = FForm->PaintBox2;
        Guarded(FForm, [&] {
            FForm->PaintBox2MouseDown(Strip, Qt::LeftButton, Qt::NoModifier, X, 0);
            FForm->PaintBox2MouseUp(Strip, Qt::LeftButton, Qt::NoModifier, X, 0);
        });
    }

    TForm2* FForm;
};

} // namespace

void SetupMainWindowAccessibility(TForm1* Form) {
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
    NameArrowButtons(Form);
    MirrorToolTips(Form);
}

void SetupGradientEditorAccessibility(TForm2* Form) {
    NameControls({
        {Form->ListBox1, QStringLiteral("Gradient list")},
        {Form->Button1, QStringLiteral("New gradient")},
        {Form->Button2, QStringLiteral("Delete gradient")},
        {Form->PaintBox1, QStringLiteral("Gradient preview")},
        {Form->PaintBox2, QStringLiteral("Colour stops")},
        {Form->Edit1, QStringLiteral("Stop position in percent")},
        {Form->Label4, QStringLiteral("Stop colour")},
        {Form->Button7, QStringLiteral("Add stop")},
        {Form->Button8, QStringLiteral("Delete stop")},
        {Form->Button5, QStringLiteral("OK")},
        {Form->Button6, QStringLiteral("Cancel")},
    });
    NameItemsByNumber(Form->ListBox1->model(), QStringLiteral("Gradient %1"));
    // The editor's fixed Tab order. The marker strip and the swatch take the focus by a
    // click; from anywhere, Alt with an arrow, Home or End selects a stop and Alt+C
    // recolours it.
    SetTabChain(Form, {Form->ListBox1, Form->Button1, Form->Button2, Form->Edit1, Form->Button5,
                       Form->Button6, Form->Button7, Form->Button8});
    Form->PaintBox2->setFocusPolicy(Qt::ClickFocus);
    Form->Label4->setFocusPolicy(Qt::ClickFocus);
    new TStopKeys(Form);
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), Form,
                  [Form] { Guarded(Form, [&] { Form->Label4Click(Form->Label4); }); });
    OutlineFocus(Form->PaintBox2);
    ActivateByKeys(
        Form->Label4, [Form] { Guarded(Form, [&] { Form->Label4Click(Form->Label4); }); }, true);
    OutlineFocus(Form->Label4);
    OutlineFocus(Form->ListBox1);
    // The style draws a default button alike with and without focus.
    OutlineFocus(Form->Button5);
    FocusOnShow(Form, Form->ListBox1);
    NameArrowButtons(Form);
    MirrorToolTips(Form);
    Form->PaintBox2->setAccessibleDescription(
        QStringLiteral("Alt+Left and Alt+Right select the previous and the next stop, Alt+Home "
                       "and Alt+End the first and the last"));
    Form->Label4->setAccessibleDescription(
        QStringLiteral("Alt+C changes the colour of the selected stop"));
}

void SetupAboutAccessibility(TForm3* Form) {
    NameControls({
        {Form->Image1, QStringLiteral("Slideshow")},
        {Form->Image2, QStringLiteral("Next slideshow picture")},
        {Form->Label5, Form->Label5->text()},
        {Form->Label7, Form->Label7->text()},
        {Form->Button1, QStringLiteral("OK")},
    });
    SetTabChain(Form, {Form->Label5, Form->Label7, Form->Button1});
    for (TLinkLabel* Link : {Form->Label5, Form->Label7}) {
        ActivateByKeys(
            Link,
            [Link] {
                if (Link->OnClick) Link->OnClick(Link);
            },
            true);
        OutlineFocus(Link);
    }
    OutlineFocus(Form->Button1);
    // OK stays the button that Enter works when the window opens.
    FocusOnShow(Form, Form->Button1);
    NameArrowButtons(Form);
    MirrorToolTips(Form);
}
