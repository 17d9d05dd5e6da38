#include "ui/common/gradientStrip.h"

#include <QImage>
#include <QPainter>

QColor QColorOf(TColor Color) {
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

TColor TColorOf(const QColor& Color) {
    return static_cast<TColor>(Color.red()) | static_cast<TColor>(Color.green()) << 8 |
           static_cast<TColor>(Color.blue()) << 16;
}

void DrawGradientStrip(QPainter& Canvas, const TGrad& Grad, const QRect& Rect) {
    const int Left = Rect.left();
    const int Right = Rect.left() + Rect.width();
    if (Right <= Left) return;
    const long double S = 1.0L / (Right - Left);
    TGradSweep Columns(Grad);
    // One row of columns, stretched down over the strip's height in one plain copy.
    QImage Row(Right - Left + 1, 1, QImage::Format_RGB32);
    auto* Pixels = reinterpret_cast<QRgb*>(Row.scanLine(0));
    for (int X = Left; X <= Right; ++X)
        Pixels[X - Left] = QColorOf(Columns.Color((X - Left) * S)).rgb();
    Canvas.save();
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas.drawImage(QRect(Left, Rect.top(), Row.width(), Rect.height()), Row);
    Canvas.restore();
}
