#include "ui/widgets/glyphs.h"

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

// The device pixel ratios every glyph is drawn for; the icon picks the one that fits
// the screen, so a glyph is never a scaled-up 16 x 16 picture.
constexpr int GlyphRatios[] = {1, 2, 3};

// A transparent glyph of 16 x 16 logical pixels at Ratio device pixels each, with a
// canvas that draws in logical pixels.
QPixmap NewGlyph(int Ratio) {
    QPixmap Glyph(16 * Ratio, 16 * Ratio);
    Glyph.setDevicePixelRatio(Ratio);
    Glyph.fill(Qt::transparent);
    return Glyph;
}

// A left-pointing arrow, turned to the wanted direction about the glyph's centre.
QPixmap DrawArrow(int Degrees, const TGlyphColours& Colours, int Ratio) {
    QPixmap Glyph = NewGlyph(Ratio);
    QPainter Canvas(&Glyph);
    Canvas.setRenderHint(QPainter::Antialiasing, false);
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

QPixmap DrawMagnifier(bool Plus, const TGlyphColours& Colours, int Ratio) {
    QPixmap Glyph = NewGlyph(Ratio);
    QPainter Canvas(&Glyph);
    Canvas.setRenderHint(QPainter::Antialiasing, true);
    // Handle first, so that the lens rim covers its end.
    Canvas.setPen(QPen(Colours.Outline, 3, Qt::SolidLine, Qt::RoundCap));
    Canvas.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    Canvas.setPen(QPen(Colours.Outline, 1.2));
    Canvas.setBrush(Qt::white);
    Canvas.drawEllipse(QPointF(6.5, 6.5), 5.5, 5.5);
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(Colours.Fill);
    Canvas.drawRect(3, 6, 7, 2);
    if (Plus) Canvas.drawRect(6, 3, 2, 7);
    return Glyph;
}

// Both frames at every ratio: Draw (colours, ratio) makes one picture.
template <class F> QIcon TwoFrames(F Draw) {
    QIcon Icon;
    for (int Ratio : GlyphRatios) {
        Icon.addPixmap(Draw(Normal, Ratio), QIcon::Normal);
        Icon.addPixmap(Draw(Greyed, Ratio), QIcon::Disabled);
    }
    return Icon;
}

int DegreesFor(TArrow Direction) {
    switch (Direction) {
    case TArrow::Left:
        return 0;
    case TArrow::Up:
        return 90;
    case TArrow::Right:
        return 180;
    case TArrow::Down:
        return 270;
    }
    return 0;
}

} // namespace

QIcon ArrowGlyph(TArrow Direction) {
    const int Degrees = DegreesFor(Direction);
    return TwoFrames([Degrees](const TGlyphColours& Colours, int Ratio) {
        return DrawArrow(Degrees, Colours, Ratio);
    });
}

QIcon MagnifierGlyph(bool Plus) {
    return TwoFrames([Plus](const TGlyphColours& Colours, int Ratio) {
        return DrawMagnifier(Plus, Colours, Ratio);
    });
}
