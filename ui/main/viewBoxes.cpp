#include "ui/main/viewBoxes.h"

#include <QLineEdit>

#include <array>

#include "platform/numbers.h"
#include "ui/common/controlFactory.h"
#include "ui/common/unreadableBox.h"

namespace {

// The boxes of Axes: First .. Last - 1.
struct TBoxRange {
    int First;
    int Last;
};

TBoxRange BoxesOf(TViewAxes Axes) {
    switch (Axes) {
    case TViewAxes::X:
        return {0, 2};
    case TViewAxes::Y:
        return {2, 4};
    case TViewAxes::Both:
        break;
    }
    return {0, 4};
}

} // namespace

long double ReadCoordinate(const QLineEdit* Edit) {
    return ReadBox(Edit, StrToFloat);
}

void WriteCoordinate(QLineEdit* Edit, long double Value) {
    SetEditText(Edit, QString::fromStdString(FormatCoordinate(Value)));
}

TView ReadView(const TViewBoxes& Boxes, TViewAxes Axes) {
    const TBoxRange Range = BoxesOf(Axes);
    std::array<long double, 4> Bounds{};
    for (int I = Range.First; I < Range.Last; ++I)
        Bounds[I] = ReadCoordinate(Boxes[I]);
    return {{Bounds[0], Bounds[1]}, {Bounds[2], Bounds[3]}};
}

void WriteView(const TViewBoxes& Boxes, const TView& View, TViewAxes Axes) {
    const TBoxRange Range = BoxesOf(Axes);
    const std::array<long double, 4> Bounds = {View.X.Min, View.X.Max, View.Y.Min, View.Y.Max};
    for (int I = Range.First; I < Range.Last; ++I)
        WriteCoordinate(Boxes[I], Bounds[I]);
}

TViewTexts ReadViewTexts(const TViewBoxes& Boxes) {
    return {Boxes[0]->text(), Boxes[1]->text(), Boxes[2]->text(), Boxes[3]->text()};
}

void WriteViewTexts(const TViewBoxes& Boxes, const TViewTexts& View) {
    const std::array<QString, 4> Texts = {View.XMin, View.XMax, View.YMin, View.YMax};
    for (int I = 0; I < 4; ++I)
        SetEditText(Boxes[I], Texts[I]);
}
