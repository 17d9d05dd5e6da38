#include "ui/widgets/shape.h"

#include <QPaintEvent>
#include <QPainter>

TShape::TShape(QWidget* Parent) : QWidget(Parent) {}

void TShape::paintEvent(QPaintEvent*) {
    QPainter Canvas(this);
    Canvas.fillRect(rect(), BrushColor);
    Canvas.setPen(PenColor);
    // drawRect covers one pixel more than its size in each direction.
    Canvas.drawRect(rect().adjusted(0, 0, -1, -1));
}
