/*
 * Form2 starts null; the constructor leaves it for other code to assign.
 */
#include "ui/frGrad.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* Parent) : QDialog(Parent) { setObjectName(QStringLiteral("Form2")); }
