#include "ui/widgets/paintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/common/devicePixels.h"

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    setMouseTracking(true);
}

qreal TPaintBox::PixelRatio() const {
    return DevicePixels ? devicePixelRatioF() : 1.0;
}

QSize TPaintBox::PixelSize() const {
    return ToDevicePixels(size(), PixelRatio());
}

QPoint TPaintBox::PointerPixel(QPointF Logical) const {
    return ToDevicePixels(Logical, PixelRatio());
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter Canvas(this);
    // One unit of the canvas becomes one device pixel: pictures drawn at whole units
    // land 1:1 on the screen's pixels.
    const qreal Ratio = PixelRatio();
    if (Ratio != 1.0) Canvas.scale(1.0 / Ratio, 1.0 / Ratio);
    if (OnPaint) OnPaint(Canvas);
    if (OnPaintOverlay) OnPaintOverlay(Canvas);
}

// Qt grabs the pointer for the pressed button until its release, so a gesture keeps
// receiving moves and its release outside the box, whichever button began it.
void TPaintBox::mousePressEvent(QMouseEvent* Event) {
    if (OnMouseDown) {
        const QPoint P = PointerPixel(Event->position());
        OnMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
    }
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event) {
    if (OnMouseMove) {
        const QPoint P = PointerPixel(Event->position());
        OnMouseMove(Event->modifiers(), P.x(), P.y());
    }
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event) {
    if (OnMouseUp) {
        const QPoint P = PointerPixel(Event->position());
        OnMouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
    }
}

void TPaintBox::wheelEvent(QWheelEvent* Event) {
    if (OnMouseWheel) {
        const QPoint P = PointerPixel(Event->position());
        OnMouseWheel(Event->modifiers(), Event->angleDelta().y(), P.x(), P.y());
    }
}
