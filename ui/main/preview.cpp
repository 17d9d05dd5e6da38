#include "ui/main/preview.h"

#include <QPainter>

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "ui/common/picture.h"

namespace {

QImage BlankPreview(const QImage& Picture) {
    QImage Preview = NewPicture(Picture.width(), Picture.height());
    Preview.fill(Qt::white);
    return Preview;
}

// For each of the Size pixels along an axis of To, the pixel of From's picture (of the
// same length) under its centre, or -1 where From does not reach.
std::vector<int> SourcePixels(TAxis From, TAxis To, int Size) {
    std::vector<int> Source(static_cast<std::size_t>(Size), -1);
    const long double FromPixel = (From.Max - From.Min) / Size;
    const long double ToPixel = (To.Max - To.Min) / Size;
    if (!std::isnormal(FromPixel) || !std::isfinite(ToPixel)) return Source;
    for (int P = 0; P < Size; ++P) {
        const long double Plane = To.Min + (P + 0.5L) * ToPixel;
        const long double U = std::floor((Plane - From.Min) / FromPixel);
        if (U >= 0 && U < Size) Source[static_cast<std::size_t>(P)] = static_cast<int>(U);
    }
    return Source;
}

} // namespace

QImage PreviewOfView(const QImage& Picture, const TView& From, const TView& To) {
    const int W = Picture.width(), H = Picture.height();
    QImage Preview = BlankPreview(Picture);
    // Views far apart overflow here; that is no fault of the user's, and the flags must
    // not reach the arithmetic that reports faults.
    std::fenv_t Kept;
    std::feholdexcept(&Kept);
    const std::vector<int> Columns = SourcePixels(From.X, To.X, W);
    const std::vector<int> Rows = SourcePixels(From.Y, To.Y, H);
    std::fesetenv(&Kept);
    const QImage Source = Picture.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y) {
        const int Row = Rows[static_cast<std::size_t>(Y)];
        if (Row < 0) continue;
        const auto* From32 = reinterpret_cast<const QRgb*>(Source.constScanLine(Row));
        auto* To32 = reinterpret_cast<QRgb*>(Preview.scanLine(Y));
        for (int X = 0; X < W; ++X) {
            const int Column = Columns[static_cast<std::size_t>(X)];
            if (Column >= 0) To32[X] = From32[Column];
        }
    }
    return Preview;
}

QImage StretchedPreview(const QImage& Picture, const QRect& To, const QRect& From) {
    QImage Preview = BlankPreview(Picture);
    // Qt would take an empty source as "the rest of the image".
    if (To.isEmpty() || From.isEmpty()) return Preview;
    QPainter Canvas(&Preview);
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas.drawImage(QRectF(To), Picture, QRectF(From));
    return Preview;
}
