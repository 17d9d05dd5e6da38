#include "ui/frMain.h"

// Placeholder until the gradient picker lands.
void TForm1::SetupGradientPicker() {}
void TForm1::ComboBox1DrawItem(QPainter&, int, const QRect&) {}
void TForm1::SpeedButton9Click(QObject*) {}
void TForm1::SpeedButton10Click(QObject*) {}
