#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>

class QPainter;

// A panel: a frame with a lowered bevel and an optional centred caption, drawn
// behind its children.
class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* Parent, const QString& Caption = {});
    QString Caption;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// A paint box: a transparent area whose painting and mouse events are handled by its
// form. It fills no background, so its parent shows wherever the handler draws nothing.
class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* Parent);

    std::function<void(QPainter& Canvas)> OnPaint;
    // Drawn after OnPaint, for transient marks such as a rubber band.
    std::function<void(QPainter& Canvas)> OnPaintOverlay;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
};
