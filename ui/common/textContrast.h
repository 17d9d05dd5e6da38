#pragma once

#include <QColor>

// Relative luminance of an sRGB colour, 0 (black) to 1 (white): the channels are turned
// into linear light and weighted 0.2126 red, 0.7152 green, 0.0722 blue.
double RelativeLuminance(const QColor& Color);
// (lighter + 0.05) / (darker + 0.05) of the two luminances: 1 to 21.
double ContrastRatio(const QColor& A, const QColor& B);
// Black or white, whichever contrasts more with Background; the ratio is then at least
// 4.58 for every colour.
QColor ReadableTextOn(const QColor& Background);
