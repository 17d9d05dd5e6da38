#pragma once

#include <QIcon>

// The 16 x 16 glyphs of the pan and zoom buttons, each with a greyed frame for the
// disabled state: red arrows outlined in black, and a magnifier whose lens holds a
// red plus or minus sign.
enum class TArrow { Left, Right, Up, Down };

QIcon ArrowGlyph(TArrow Direction);
QIcon MagnifierGlyph(bool Plus);
