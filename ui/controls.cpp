#include "ui/controls.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPanel::TPanel(QWidget* Parent, const QString& Caption) : QFrame(Parent), Caption(Caption) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void TPanel::paintEvent(QPaintEvent* Event) {
    QFrame::paintEvent(Event);
    if (Caption.isEmpty()) return;
    QPainter Canvas(this);
    Canvas.drawText(contentsRect(), Qt::AlignCenter, Caption);
}

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter Canvas(this);
    if (OnPaint) OnPaint(Canvas);
    if (OnPaintOverlay) OnPaintOverlay(Canvas);
}

// Qt grabs the pointer for the pressed button until its release, so a gesture keeps
// receiving moves and its release outside the box, whichever button began it.
void TPaintBox::mousePressEvent(QMouseEvent* Event) {
    if (OnMouseDown) {
        QPoint P = Event->position().toPoint();
        OnMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
    }
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event) {
    if (OnMouseMove) {
        QPoint P = Event->position().toPoint();
        OnMouseMove(Event->modifiers(), P.x(), P.y());
    }
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event) {
    if (OnMouseUp) {
        QPoint P = Event->position().toPoint();
        OnMouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
    }
}
