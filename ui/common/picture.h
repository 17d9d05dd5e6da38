#pragma once

#include <QImage>

#include <cstdint>

#include "engine/rows/pixelbuffer.h"

// A new RGB32 picture of W x H pixels, uninitialised; throws std::bad_alloc when it
// cannot be allocated, so that callers change nothing else.
QImage NewPicture(int W, int H);

// A new picture of the header's size holding the pixels of a bottom-up buffer, its
// first row becoming the picture's bottom row. An empty header gives an empty picture.
QImage PictureOfBuffer(const std::uint32_t* Bits, const TBitmapInfo& Info);
