#pragma once

#include <QDialog>

// The About window (placeholder dialog until the slideshow lands).
class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget* Parent = nullptr);
};

extern TForm3* Form3;
