/*
 * Hands the modal question to ColorDialogSeam and stores its answer; an empty answer leaves Color
 * as it was.
 */
#include "ui/widgets/colorDialog.h"

#include <QWidget>

#include <optional>

#include "ui/common/seams.h"

TColorDialog::TColorDialog(QWidget* Owner) : QObject(Owner), FOwner(Owner) {}

bool TColorDialog::Execute() {
    std::optional<QColor> Chosen = ColorDialogSeam(FOwner, Color);
    if (!Chosen) return false;
    Color = *Chosen;
    return true;
}
