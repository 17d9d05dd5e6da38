#include "ui/grad/frGrad.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <vector>

#include "ui/common/guarded.h"
#include "ui/widgets/accessibleControls.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/showStartOnLeave.h"

namespace {

// For each column of the strip, the first stop whose marker catches a click there, as
// StopAtX finds it (within 3 columns of the marker's centre). Markers spread over more
// columns than a strip could have are left to StopAtX.
class TFirstHits {
  public:
    explicit TFirstHits(const std::vector<int>& Xs) {
        if (Xs.empty()) return;
        const auto [Low, High] = std::minmax_element(Xs.begin(), Xs.end());
        if (static_cast<long long>(*High) - *Low > MaxColumns) {
            FUnbounded = true;
            return;
        }
        FFirstColumn = *Low - 3;
        FFirst.assign(static_cast<std::size_t>(*High - *Low + 7), -1);
        for (std::size_t I = 0; I < Xs.size(); ++I)
            for (int X = Xs[I] - 3; X <= Xs[I] + 3; ++X) {
                int& First = FFirst[static_cast<std::size_t>(X - FFirstColumn)];
                if (First < 0) First = static_cast<int>(I);
            }
    }
    bool Unbounded() const { return FUnbounded; }
    // The stop a click at X, a marker's centre, selects.
    int At(int X) const { return FFirst[static_cast<std::size_t>(X - FFirstColumn)]; }

  private:
    static constexpr long long MaxColumns = 1 << 16;
    bool FUnbounded = false;
    int FFirstColumn = 0;
    std::vector<int> FFirst;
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

    // Selects Stop, or the first stop from it in Direction that a click can reach. With
    // thousands of stops most markers lie under others: the stops that a click at each
    // column would hit are found once, in one pass over the stops.
    void Select(int Stop, int Direction) {
        const int Count = StopCount();
        std::vector<int> Xs(static_cast<std::size_t>(Count));
        for (int I = 0; I < Count; ++I)
            Xs[static_cast<std::size_t>(I)] = MarkerX(I);
        const TFirstHits Hits(Xs);
        auto Reachable = [&](int Candidate) {
            const int X = Xs[static_cast<std::size_t>(Candidate)];
            return (Hits.Unbounded() ? FForm->StopAtX(X) : Hits.At(X)) == Candidate;
        };
        while (Stop >= 0 && Stop < Count && !Reachable(Stop))
            Stop += Direction;
        if (Stop < 0 || Stop >= Count) return;
        const int X = Xs[static_cast<std::size_t>(Stop)];
        TPaintBox* Strip = FForm->PaintBox2;
        Guarded(FForm, [&] {
            FForm->PaintBox2MouseDown(Strip, Qt::LeftButton, Qt::NoModifier, X, 0);
            FForm->PaintBox2MouseUp(Strip, Qt::LeftButton, Qt::NoModifier, X, 0);
        });
    }

    TForm2* FForm;
};

} // namespace

void TForm2::SetupAccessibility() {
    TForm2* Form = this;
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
    ConnectGuarded(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), Form), &QShortcut::activated,
                   Form, [Form] { Form->Label4Click(Form->Label4); });
    OutlineFocus(Form->PaintBox2);
    ActivateByKeys(
        Form->Label4, [Form] { Guarded(Form, [&] { Form->Label4Click(Form->Label4); }); }, true);
    OutlineFocus(Form->Label4);
    OutlineFocus(Form->ListBox1);
    // The style draws a default button alike with and without focus.
    OutlineFocus(Form->Button5);
    FocusOnShow(Form, Form->ListBox1);
    ShowStartOnLeave(Form->Edit1);
    NameArrowButtons(Form);
    MirrorToolTips(Form);
    Form->PaintBox2->setAccessibleDescription(
        QStringLiteral("Alt+Left and Alt+Right select the previous and the next stop, Alt+Home "
                       "and Alt+End the first and the last"));
    Form->Label4->setAccessibleDescription(
        QStringLiteral("Alt+C changes the colour of the selected stop"));
}
