#include "ui/main/preview.h"

#include <QPainter>

#include <cstddef>

#include "ui/common/picture.h"
#include "view/viewMapping.h"

namespace {

QImage BlankPreview(const QImage& Picture) {
    QImage Preview = NewPicture(Picture.width(), Picture.height());
    Preview.fill(Qt::white);
    return Preview;
}

} // namespace

QImage PreviewOfView(const QImage& Picture, const TView& From, const TView& To) {
    const int W = Picture.width(), H = Picture.height();
    QImage Preview = BlankPreview(Picture);
    const TPixelMapping Mapping = MapPixels(From, To, W, H);
    const QImage Source = Picture.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y) {
        const int Row = Mapping.Rows[static_cast<std::size_t>(Y)];
        if (Row < 0) continue;
        const auto* From32 = reinterpret_cast<const QRgb*>(Source.constScanLine(Row));
        auto* To32 = reinterpret_cast<QRgb*>(Preview.scanLine(Y));
        for (int X = 0; X < W; ++X) {
            const int Column = Mapping.Columns[static_cast<std::size_t>(X)];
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
