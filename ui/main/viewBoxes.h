#pragma once

#include <QString>

#include <array>

#include "view/view.h"
#include "view/viewHistory.h"

class QLineEdit;

// The view lives only in the texts of the main window's view boxes: Edit1 and Edit2 hold
// the x axis (XMin, XMax), Edit3 and Edit4 the y axis (YMin, YMax). Every read and write
// of them goes through here.
using TViewBoxes = std::array<QLineEdit*, 4>;

// The axes a read or a write takes.
enum class TViewAxes { X, Y, Both };

// Parses the bounds of Axes in the order XMin, XMax, YMin, YMax, all before anything is
// written, so an unreadable box raises its conversion error and leaves every box as it
// was. The bounds of an axis not read are 0.
TView ReadView(const TViewBoxes& Boxes, TViewAxes Axes = TViewAxes::Both);
// Writes the bounds of Axes in that order, as edit-box text; the other boxes are left
// alone.
void WriteView(const TViewBoxes& Boxes, const TView& View, TViewAxes Axes = TViewAxes::Both);

// The four view texts (Edit1..Edit4) of one rendered view, exactly as the boxes held them.
struct TViewTexts {
    QString XMin;
    QString XMax;
    QString YMin;
    QString YMax;
    bool operator==(const TViewTexts&) const = default;
};

using TViewHistory = THistory<TViewTexts>;

// The four texts exactly as the boxes hold them, and written back exactly, for the
// history of views.
TViewTexts ReadViewTexts(const TViewBoxes& Boxes);
void WriteViewTexts(const TViewBoxes& Boxes, const TViewTexts& Texts);

// A plane coordinate in a box (a view bound or a constant of the formula).
long double ReadCoordinate(const QLineEdit* Edit);
void WriteCoordinate(QLineEdit* Edit, long double Value);
