#pragma once

#include <QDialog>

// The gradient editor (placeholder dialog until the editor lands).
class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* Parent = nullptr);
};

extern TForm2* Form2;
