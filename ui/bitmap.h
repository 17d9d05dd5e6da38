#pragma once

#include <QImage>

#include <cstdint>

#include "engine/pixelbuffer.h"

// A new picture of the header's size holding the pixels of a bottom-up buffer, its
// first row becoming the picture's bottom row. An empty header gives an empty picture.
QImage PictureOfBuffer(const std::uint32_t* Bits, const TBitmapInfo& Info);
