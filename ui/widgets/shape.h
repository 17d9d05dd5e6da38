#pragma once

#include <QColor>
#include <QWidget>

// A shape: a rectangle filled with BrushColor and outlined in PenColor. Call update()
// after changing a colour.
class TShape : public QWidget {
  public:
    explicit TShape(QWidget* Parent);
    QColor BrushColor = Qt::white;
    QColor PenColor = Qt::black;

  protected:
    void paintEvent(QPaintEvent* Event) override;
};
