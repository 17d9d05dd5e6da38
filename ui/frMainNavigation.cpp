/*
 * Gives TForm1's setup step and its button, menu, paint box and combo box handlers empty bodies,
 * so calling them changes no state. Their parameters are unnamed because no body reads them.
 */
#include "ui/frMain.h"

// Placeholder until the navigation handlers land.
void TForm1::SetupNavigation() {}
void TForm1::SpeedButton3Click(QObject*) {}
void TForm1::SpeedButton4Click(QObject*) {}
void TForm1::SpeedButton5Click(QObject*) {}
void TForm1::SpeedButton6Click(QObject*) {}
void TForm1::SpeedButton7Click(QObject*) {}
void TForm1::SpeedButton8Click(QObject*) {}
void TForm1::Drag1Click(QObject*) {}
void TForm1::Zoom1Click(QObject*) {}
void TForm1::PaintBox1MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::PaintBox1MouseMove(QObject*, Qt::KeyboardModifiers, int, int) {}
void TForm1::PaintBox1MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::ComboBox2Change(QObject*) {}
