#include "ui/grad/markerStrip.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/common/devicePixels.h"
#include "ui/common/gradientStrip.h"

TMarkerStrip::TMarkerStrip(QWidget* Parent) : TPaintBox(Parent) {
    OnPaint = [this](QPainter& Canvas) { Paint(Canvas); };
    Fit();
}

void TMarkerStrip::Fit() {
    const qreal Ratio = devicePixelRatioF();
    const QSize Pixels = ToDevicePixels(size(), Ratio);
    if (FCanvas.size() == Pixels && FCanvas.devicePixelRatio() == Ratio) return;
    FCanvas = QImage(Pixels, QImage::Format_ARGB32_Premultiplied);
    FCanvas.setDevicePixelRatio(Ratio);
    FCanvas.fill(Qt::transparent);
    FDue = true;
}

void TMarkerStrip::Paint(QPainter& Canvas) {
    Fit();
    if (FDue) {
        FDue = false;
        FCanvas.fill(Qt::transparent);
        FDrawingAll = true;
        FLastDrawn = false;
        if (OnDrawMarkers) OnDrawMarkers();
        FDrawingAll = false;
    }
    // The picture's pixel ratio maps it 1:1 onto the screen's pixels.
    Canvas.drawImage(0, 0, FCanvas);
}

// Row by row on the picture's pixels: each row's outline lies on the two slanted edges,
// the bottom is all outline. At a ratio of 1 the base spans the 9 columns X - 4 to X + 4
// and the apex is the single pixel (X, 0); at a ratio r the marker covers the same area,
// r pixels to each of its columns and rows, with outlines of Round(r) pixels.
void TMarkerStrip::DrawMarker(int X, TColor Fill) {
    if (FDrawingAll && FLastDrawn && X == FLastX && Fill == FLastFill) return;
    FLastX = X;
    FLastFill = Fill;
    FLastDrawn = FDrawingAll;
    const double R = FCanvas.devicePixelRatio();
    const int Rows = FCanvas.height();
    const int Line = std::max(1, static_cast<int>(std::lround(R)));
    // The marker's axis: the middle of column X.
    const double Axis = (X + 0.5) * R;
    const QRgb Outline = qRgb(0, 0, 0);
    const QRgb Inside = QColorOf(Fill).rgb();
    for (int Row = 0; Row < Rows; ++Row) {
        // The row's width in layout pixels, 1 at the apex and 9 at the base; its edges
        // rounded to the nearest column boundary (they never fall on a half).
        const double Width = Rows > 1 ? 1 + 8.0 * Row / (Rows - 1) : 9;
        const int Left = static_cast<int>(std::floor(Axis - Width * R / 2 + 0.5));
        const int Right = static_cast<int>(std::floor(Axis + Width * R / 2 + 0.5));
        const bool Base = Row >= Rows - Line;
        auto* Pixels = reinterpret_cast<QRgb*>(FCanvas.scanLine(Row));
        for (int Column = std::max(Left, 0); Column < std::min(Right, FCanvas.width()); ++Column) {
            const bool Edge = Base || Column < Left + Line || Column >= Right - Line;
            Pixels[Column] = Edge ? Outline : Inside;
        }
    }
    if (FDrawingAll) return;
    if (FHolds > 0)
        FShowDue = true;
    else
        repaint();
}

TMarkerStrip::THold::THold(TMarkerStrip& Strip) : FStrip(Strip) {
    ++FStrip.FHolds;
}

TMarkerStrip::THold::~THold() {
    if (--FStrip.FHolds > 0 || !FStrip.FShowDue) return;
    FStrip.FShowDue = false;
    FStrip.repaint();
}

void TMarkerStrip::MarkDue() {
    FDue = true;
}

void TMarkerStrip::RepaintNow() {
    FDue = true;
    FShowDue = false;
    repaint();
}

void TMarkerStrip::Invalidate() {
    FDue = true;
    update();
}
