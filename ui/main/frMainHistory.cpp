#include "ui/main/frMain.h"

#include <QLineEdit>

#include <optional>

#include "ui/common/controlFactory.h"

namespace {

void WriteTexts(TForm1& Form, const TViewTexts& View) {
    SetEditText(Form.Edit1, View.XMin);
    SetEditText(Form.Edit2, View.XMax);
    SetEditText(Form.Edit3, View.YMin);
    SetEditText(Form.Edit4, View.YMax);
}

} // namespace

// Called by Start for every render it creates, with the texts it has just read.
void TForm1::RecordView() {
    FHistory.Record({Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()});
}

void TForm1::ViewBack(QObject*) {
    if (GestureInProgress()) return;
    const std::optional<TViewTexts> View = FHistory.Back();
    if (!View) return;
    WriteTexts(*this, *View);
    RenderView();
}

void TForm1::ViewForward(QObject*) {
    if (GestureInProgress()) return;
    const std::optional<TViewTexts> View = FHistory.Forward();
    if (!View) return;
    WriteTexts(*this, *View);
    RenderView();
}
