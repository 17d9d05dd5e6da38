/*
 * Draws small arrow and magnifier icons in code instead of loading images. Each public function
 * draws its shape twice on a 16 by 16 transparent pixmap, in normal and in grey colours, and packs
 * both into one QIcon, so Qt can pick the frame by the control's state. QPixmap needs a running
 * QGuiApplication, so call them only after it exists.
 */
#include "ui/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

namespace {

struct TGlyphColours {
    QColor Outline;
    QColor Fill;
};

const TGlyphColours Normal{Qt::black, QColor(220, 0, 0)};
const TGlyphColours Greyed{QColor(128, 128, 128), QColor(192, 192, 192)};

QPixmap NewGlyph() {
    QPixmap Glyph(16, 16);
    // A new QPixmap holds undefined pixels, so it must be cleared before painting.
    Glyph.fill(Qt::transparent);
    return Glyph;
}

// A left-pointing arrow, turned to the wanted direction about the glyph's centre.
QPixmap DrawArrow(int Degrees, const TGlyphColours& Colours) {
    QPixmap Glyph = NewGlyph();
    QPainter Canvas(&Glyph);
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    // The origin moves to the centre before the turn, so the arrow's points are offsets from
    // there.
    Canvas.translate(8, 8);
    Canvas.rotate(Degrees);
    QPolygon Arrow;
    Arrow << QPoint(-7, 0) << QPoint(-1, -6) << QPoint(-1, -3) << QPoint(6, -3) << QPoint(6, 3)
          << QPoint(-1, 3) << QPoint(-1, 6);
    Canvas.setPen(Colours.Outline);
    Canvas.setBrush(Colours.Fill);
    Canvas.drawPolygon(Arrow);
    return Glyph;
}

QPixmap DrawMagnifier(bool Plus, const TGlyphColours& Colours) {
    QPixmap Glyph = NewGlyph();
    QPainter Canvas(&Glyph);
    Canvas.setRenderHint(QPainter::Antialiasing, true);
    // Handle first, so that the lens rim covers its end.
    Canvas.setPen(QPen(Colours.Outline, 3, Qt::SolidLine, Qt::RoundCap));
    Canvas.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    Canvas.setPen(QPen(Colours.Outline, 1.2));
    Canvas.setBrush(Qt::white);
    Canvas.drawEllipse(QPointF(6.5, 6.5), 5.5, 5.5);
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    // Without a pen, each bar covers exactly its 7 by 2 or 2 by 7 pixels.
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(Colours.Fill);
    Canvas.drawRect(3, 6, 7, 2);
    if (Plus) Canvas.drawRect(6, 3, 2, 7);
    return Glyph;
}

QIcon TwoFrames(const QPixmap& Enabled, const QPixmap& Disabled) {
    QIcon Icon;
    Icon.addPixmap(Enabled, QIcon::Normal);
    Icon.addPixmap(Disabled, QIcon::Disabled);
    return Icon;
}

int DegreesFor(TArrow Direction) {
    switch (Direction) {
    case TArrow::Left:
        return 0;
    case TArrow::Up:
        // Positive angles turn clockwise on screen because y grows downwards: at 90 the tip (-7,
        // 0) lands on (0, -7), pointing up.
        return 90;
    case TArrow::Right:
        return 180;
    case TArrow::Down:
        return 270;
    }
    // A value matching no case gets the unturned left arrow.
    return 0;
}

} // namespace

QIcon ArrowGlyph(TArrow Direction) {
    int Degrees = DegreesFor(Direction);
    return TwoFrames(DrawArrow(Degrees, Normal), DrawArrow(Degrees, Greyed));
}

QIcon MagnifierGlyph(bool Plus) {
    return TwoFrames(DrawMagnifier(Plus, Normal), DrawMagnifier(Plus, Greyed));
}
