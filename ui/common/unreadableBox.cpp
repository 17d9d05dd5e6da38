#include "ui/common/unreadableBox.h"

void PointOutBox(QLineEdit* Box) {
    if (Box == nullptr || !Box->isVisibleTo(Box->window())) return;
    // In a window that is not active yet (the error box has just closed), the box
    // becomes the window's focus and gets it when the window is active again.
    Box->setFocus(Qt::OtherFocusReason);
    Box->selectAll();
}
