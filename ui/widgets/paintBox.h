#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <functional>

class QPainter;

// A paint box: a transparent area whose painting and mouse events are handled by its
// window. It fills no background, so its parent shows wherever the handler draws nothing.
//
// With DevicePixels set, the box works in device pixels throughout: OnPaint and
// OnPaintOverlay draw on a canvas whose unit is one device pixel, PixelSize is the area
// in device pixels, and every pointer position reaches the handlers already mapped by
// PointerPixel. That mapping happens here and nowhere else: a handler added later (the
// wheel, say) takes its position from PointerPixel too, so that all the arithmetic after
// it runs on the picture's own pixel grid. Without DevicePixels (and at a ratio of 1)
// positions and sizes are the logical ones.
class TPaintBox : public QWidget {
  public:
    explicit TPaintBox(QWidget* Parent);

    bool DevicePixels = false;
    // Device pixels per logical pixel for this box's drawing; 1 without DevicePixels.
    qreal PixelRatio() const;
    // The paint area in device pixels: Round(w * r) x Round(h * r).
    QSize PixelSize() const;
    // A pointer position in the box's logical coordinates as the handlers receive it:
    // Round(X * r), Round(Y * r), halves to even.
    QPoint PointerPixel(QPointF Logical) const;

    std::function<void(QPainter& Canvas)> OnPaint;
    // Drawn after OnPaint, for transient marks such as a rubber band.
    std::function<void(QPainter& Canvas)> OnPaintOverlay;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseDown;
    std::function<void(Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseUp;
    // WheelDelta in eighths of a degree, 120 to a notch; positive away from the user.
    std::function<void(Qt::KeyboardModifiers Shift, int WheelDelta, int X, int Y)> OnMouseWheel;

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
};
