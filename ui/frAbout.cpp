/*
 * Form3 starts null, and constructing a TForm3 does not set it.
 */
#include "ui/frAbout.h"

#include "ui/frMain.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* Parent) : QDialog(Parent) { setObjectName(QStringLiteral("Form3")); }

void TForm1::Button1Click(QObject*) {}
