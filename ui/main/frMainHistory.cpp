#include "ui/main/frMain.h"

#include <QLineEdit>

#include <optional>

#include "ui/main/viewBoxes.h"

// Called by Start for every render it creates, with the texts it has just read.
void TForm1::RecordView() {
    FHistory.Record(ReadViewTexts(ViewBoxes()));
}

void TForm1::ViewBack(QObject*) {
    if (IsGestureArmed()) return;
    const std::optional<TViewTexts> View = FHistory.Back();
    if (!View) return;
    WriteViewTexts(ViewBoxes(), *View);
    RenderView();
}

void TForm1::ViewForward(QObject*) {
    if (IsGestureArmed()) return;
    const std::optional<TViewTexts> View = FHistory.Forward();
    if (!View) return;
    WriteViewTexts(ViewBoxes(), *View);
    RenderView();
}
