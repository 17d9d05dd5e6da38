#pragma once

#include "ui/main/viewNavigation.h"

class QLineEdit;
class TForm1;

// The view lives only in the texts of the main window's Edit1..Edit4 (XMin, XMax,
// YMin, YMax). Reading parses all four, in that order, before anything is written, so
// an unreadable box raises its conversion error and leaves every box as it was.
TView ReadView(const TForm1& Form);
// Writes the four bounds in the order Edit1, Edit2, Edit3, Edit4, as edit-box text.
void WriteView(TForm1& Form, TView View);

long double ReadBound(const QLineEdit* Edit);
void WriteBound(QLineEdit* Edit, long double Value);
