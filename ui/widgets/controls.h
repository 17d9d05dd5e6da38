#pragma once

#include <QAbstractItemDelegate>
#include <QColor>
#include <QFrame>
#include <QObject>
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

// The colour dialog: Execute runs it modally through ColorDialogSeam, preset with
// Color; it returns true when the user confirmed, and Color then holds the choice.
class TColorDialog : public QObject {
  public:
    explicit TColorDialog(QWidget* Owner);
    QColor Color = Qt::black;
    bool Execute();

  private:
    QWidget* FOwner;
};

// Items of a list or combo box drawn by the form, all of one fixed height: OnDrawItem
// gets the row and the item's rectangle; the item's state is not passed, so a selected
// item looks like any other.
class TOwnerDrawDelegate : public QAbstractItemDelegate {
  public:
    TOwnerDrawDelegate(
        QObject* Parent, int ItemHeight,
        std::function<void(QPainter& Canvas, int Index, const QRect& Rect)> OnDrawItem);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

  private:
    int FItemHeight;
    std::function<void(QPainter&, int, const QRect&)> FOnDrawItem;
};
