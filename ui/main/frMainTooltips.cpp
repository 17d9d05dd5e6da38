#include "ui/main/frMain.h"

#include <QPushButton>
#include <QToolButton>

#include "ui/widgets/paintBox.h"

namespace {

const char* const PictureTooltip =
    "Wheel: zoom in or out at the pointer\n"
    "Right-button drag: move the view\n"
    "Left-button drag: zoom in to the rectangle\n"
    "    (Shift: keep the proportions, Ctrl at the release: zoom out)\n"
    "Alt+Left, Alt+Right, mouse back and forward buttons: the views "
    "before and after\n"
    "With the picture focused (Tab): arrow keys pan, + and - zoom,\n"
    "    Backspace goes back";

} // namespace

void TForm1::SetupTooltips() {
    const QString RendersAtOnce = QStringLiteral(" (Shift+click renders at once)");
    auto Tooltip = [&](QWidget* Control, const char* Text) {
        Control->setToolTip(QString::fromLatin1(Text) + RendersAtOnce);
    };
    Tooltip(SpeedButton3, "Move the picture left by a fifth of the view");
    Tooltip(SpeedButton4, "Move the picture right by a fifth of the view");
    Tooltip(SpeedButton5, "Move the picture up by a fifth of the view");
    Tooltip(SpeedButton6, "Move the picture down by a fifth of the view");
    Tooltip(SpeedButton7, "Zoom in by 1.2 about the centre");
    Tooltip(SpeedButton8, "Zoom out by 1.2 about the centre");
    SpeedButton1->setToolTip(QStringLiteral("Render the view in the boxes (Enter in any box)"));
    SpeedButton2->setToolTip(QStringLiteral("Stop the render (Esc)"));
    PaintBox1->setToolTip(QString::fromLatin1(PictureTooltip));
}
