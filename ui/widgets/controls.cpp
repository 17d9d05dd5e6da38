/*
 * Small widgets that leave their content to the form: callbacks do the painting and input
 * handling, while public fields hold captions and colours. Paint box events pass through one
 * conversion, PixelRatio to PointerPixel, before a handler sees them, so painting and pointer
 * positions share one grid. Callbacks may stay unset, as each is tested before its call. The
 * colour dialog instead asks ColorDialogSeam and keeps the answer in its own field.
 */
#include "ui/widgets/controls.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/common/devicePixels.h"
#include "ui/common/seams.h"

TPanel::TPanel(QWidget* Parent, const QString& Caption) : QFrame(Parent), Caption(Caption) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void TPanel::paintEvent(QPaintEvent* Event) {
    // The frame goes first; the caption is then centred in contentsRect, the area inside the
    // frame's line.
    QFrame::paintEvent(Event);
    if (Caption.isEmpty()) return;
    QPainter Canvas(this);
    Canvas.drawText(contentsRect(), Qt::AlignCenter, Caption);
}

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    // Without tracking, Qt would send moves only while a button is held, and OnMouseMove would
    // miss plain hovering.
    setMouseTracking(true);
}

qreal TPaintBox::PixelRatio() const {
    // Asked anew on each call, so a box moved to a screen with another ratio follows it.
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
    // The painter already scales by the screen's ratio, and this cancels it: at 1.5, one unit
    // becomes 1/1.5 logical pixels, which is one device pixel.
    if (Ratio != 1.0) Canvas.scale(1.0 / Ratio, 1.0 / Ratio);
    if (OnPaint) OnPaint(Canvas);
    // Both handlers share one painter, so a pen, clip or transform that OnPaint leaves set also
    // applies here.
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
    // The event stays accepted even with no handler set, so the wheel does not go on to the parent
    // widget.
    if (OnMouseWheel) {
        const QPoint P = PointerPixel(Event->position());
        OnMouseWheel(Event->modifiers(), Event->angleDelta().y(), P.x(), P.y());
    }
}

TShape::TShape(QWidget* Parent) : QWidget(Parent) {}

void TShape::paintEvent(QPaintEvent*) {
    QPainter Canvas(this);
    Canvas.fillRect(rect(), BrushColor);
    Canvas.setPen(PenColor);
    // drawRect covers one pixel more than its size in each direction.
    Canvas.drawRect(rect().adjusted(0, 0, -1, -1));
}

TColorDialog::TColorDialog(QWidget* Owner) : QObject(Owner), FOwner(Owner) {}

bool TColorDialog::Execute() {
    std::optional<QColor> Chosen = ColorDialogSeam(FOwner, Color);
    if (!Chosen) return false;
    Color = *Chosen;
    return true;
}

TOwnerDrawDelegate::TOwnerDrawDelegate(
    QObject* Parent, int ItemHeight,
    std::function<void(QPainter& Canvas, int Index, const QRect& Rect)> OnDrawItem)
    : QAbstractItemDelegate(Parent), FItemHeight(ItemHeight), FOnDrawItem(std::move(OnDrawItem)) {}

void TOwnerDrawDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const {
    if (FOnDrawItem) FOnDrawItem(*Painter, Index.row(), Option.rect);
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
    // Only the height is fixed; the width is whatever the view offers in Option.
    return QSize(Option.rect.width(), FItemHeight);
}
