#include "ui/main/frMain.h"

#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ui/common/eventHook.h"
#include "ui/common/gradientStrip.h"
#include "ui/common/guarded.h"
#include "ui/grad/frGrad.h"
#include "ui/widgets/ownerDrawnItems.h"

namespace {

// The closed combo box shows the selected item as a strip: the style draws the frame and
// the arrow, the window draws the item into the field where the text would be.
void PaintComboFace(QComboBox* Box, TForm1* Form) {
    QStylePainter Canvas(Box);
    QStyleOptionComboBox Option;
    Option.initFrom(Box);
    Option.editable = false;
    Option.frame = Box->hasFrame();
    Option.subControls = QStyle::SC_All;
    Canvas.drawComplexControl(QStyle::CC_ComboBox, Option);
    const QRect Field = Box->style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                     QStyle::SC_ComboBoxEditField, Box);
    Form->ComboBox1DrawItem(Canvas, Box->currentIndex(), Field);
}

// Copies of every gradient of From, entry by entry in index order.
std::vector<TGrad> CopyGradients(const std::vector<TGrad>& From) {
    std::vector<TGrad> Copies;
    Copies.reserve(From.size() + 1);
    for (const TGrad& Grad : From)
        Copies.push_back(CopyGrad(Grad));
    return Copies;
}

// Hands EditorGradients to the editor showing entry First; on OK takes the editor's list
// back and selects the gradient that was current there.
void RunEditor(QComboBox* Picker, int First) {
    {
        // The opener calls ListBox1Click itself, once.
        QSignalBlocker Quiet(Form2->ListBox1);
        FillEmptyItems(Form2->ListBox1, EditorGradients.size());
        Form2->ListBox1->setCurrentRow(First);
    }
    Form2->ListBox1Click(nullptr);
    if (Form2->exec() != QDialog::Accepted) return;
    Gradients = CopyGradients(EditorGradients);
    QSignalBlocker Quiet(Picker);
    FillEmptyItems(Picker, Gradients.size());
    Picker->setCurrentIndex(std::max(0, Form2->ListBox1->currentRow()));
}

} // namespace

void TForm1::SetupGradientPicker() {
    ComboBox1->setView(new TStripView<QListView>);
    ComboBox1->setItemDelegate(new TOwnerDrawDelegate(
        ComboBox1, 16, [this](QPainter& Canvas, int Index, const QRect& Rect) {
            ComboBox1DrawItem(Canvas, Index, Rect);
        }));
    HookEvents(ComboBox1, [this](QObject*, QEvent* Event) {
        if (Event->type() != QEvent::Paint) return false;
        PaintComboFace(ComboBox1, this);
        return true;
    });
    ConnectGuarded(SpeedButton9, &QPushButton::clicked, this, &TForm1::SpeedButton9Click);
    ConnectGuarded(SpeedButton10, &QPushButton::clicked, this, &TForm1::SpeedButton10Click);
}

void TForm1::ComboBox1DrawItem(QPainter& Canvas, int Index, const QRect& Rect) {
    if (Index < 0 || Index >= static_cast<int>(Gradients.size())) return;
    DrawGradientStrip(Canvas, Gradients[static_cast<std::size_t>(Index)], Rect);
}

void TForm1::SpeedButton9Click(QObject*) {
    EditorGradients = CopyGradients(Gradients);
    RunEditor(ComboBox1, ComboBox1->currentIndex());
}

void TForm1::SpeedButton10Click(QObject*) {
    // The appended entry is a further copy of the editor's copy of the selected gradient.
    std::vector<TGrad> Copies = CopyGradients(Gradients);
    Copies.push_back(CopyGrad(Copies.at(static_cast<std::size_t>(ComboBox1->currentIndex()))));
    EditorGradients = std::move(Copies);
    RunEditor(ComboBox1, static_cast<int>(EditorGradients.size()) - 1);
}
