#include "ui/common/picture.h"

#include <cstring>
#include <new>

QImage NewPicture(int W, int H) {
    QImage Picture(W, H, QImage::Format_RGB32);
    if (Picture.isNull() && W > 0 && H > 0) throw std::bad_alloc();
    return Picture;
}

QImage PictureOfBuffer(const std::uint32_t* Bits, const TBitmapInfo& Info) {
    const int W = Info.biWidth;
    const int H = Info.biHeight;
    if (W <= 0 || H <= 0 || Bits == nullptr) return QImage();
    // The pixel layout is RGB32's (blue in the low byte); each picture row is copied from
    // its buffer row, one memcpy each, on this thread alone.
    QImage Picture = NewPicture(W, H);
    const std::size_t RowBytes = static_cast<std::size_t>(W) * sizeof(std::uint32_t);
    for (int Row = 0; Row < H; ++Row) {
        std::memcpy(Picture.scanLine(Row), BufferRow(Bits, W, H, Row), RowBytes);
    }
    return Picture;
}
