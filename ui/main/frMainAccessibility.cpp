#include "ui/main/frMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "ui/widgets/accessibleControls.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/showStartOnLeave.h"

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
    for (QLineEdit* Box : {Edit1, Edit2, Edit3, Edit4, Edit7, Edit8})
        ShowStartOnLeave(Box);
    NameArrowButtons(this);
    MirrorToolTips(this);
}
