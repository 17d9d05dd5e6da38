#include "ui/main/viewBoxes.h"

#include <QLineEdit>

#include "platform/numbers.h"
#include "ui/common/controlFactory.h"
#include "ui/common/unreadableBox.h"
#include "ui/main/frMain.h"

long double ReadBound(const QLineEdit* Edit) {
    return ReadBox(Edit, StrToFloat);
}

void WriteBound(QLineEdit* Edit, long double Value) {
    SetEditText(Edit, QString::fromStdString(FormatCoordinate(Value)));
}

TView ReadView(const TForm1& Form) {
    const long double XMin = ReadBound(Form.Edit1);
    const long double XMax = ReadBound(Form.Edit2);
    const long double YMin = ReadBound(Form.Edit3);
    return {{XMin, XMax}, {YMin, ReadBound(Form.Edit4)}};
}

void WriteView(TForm1& Form, TView View) {
    WriteBound(Form.Edit1, View.X.Min);
    WriteBound(Form.Edit2, View.X.Max);
    WriteBound(Form.Edit3, View.Y.Min);
    WriteBound(Form.Edit4, View.Y.Max);
}
