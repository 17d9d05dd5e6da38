#include "ui/controls.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/application.h"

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
    return QSize(Option.rect.width(), FItemHeight);
}
