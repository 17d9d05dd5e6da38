#include "ui/widgets/wheelGuard.h"

#include <QComboBox>
#include <QEvent>

#include "ui/common/eventHook.h"

void WheelOnlyWithFocus(QComboBox* Box) {
    Box->setFocusPolicy(Qt::StrongFocus);
    HookEvents(Box, [Box](QObject*, QEvent* Event) {
        if (Event->type() != QEvent::Wheel || Box->hasFocus()) return false;
        // Ignored, the event is offered to the parents in turn.
        Event->ignore();
        return true;
    });
}
