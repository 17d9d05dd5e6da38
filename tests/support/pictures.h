#pragma once

#include <QImage>
#include <QPoint>

// Pictures that stand in for rendered ones.

// A picture of one colour, standing in for a rendered one of that size.
inline QImage PlainPicture(int W, int H) {
    QImage Picture(W, H, QImage::Format_RGB32);
    Picture.fill(Qt::black);
    return Picture;
}

// A picture whose every pixel tells where it lies (and is never white).
inline QImage PatternImage(int W, int H) {
    QImage Image(W, H, QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Image.setPixel(X, Y, qRgb(X & 0xFF, Y & 0xFF, ((X >> 8) << 4) | (Y >> 8)));
    return Image;
}

inline QPoint PatternPlace(QRgb Pixel) {
    return {qRed(Pixel) | ((qBlue(Pixel) >> 4) << 8), qGreen(Pixel) | ((qBlue(Pixel) & 15) << 8)};
}
