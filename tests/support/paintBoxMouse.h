#pragma once

#include <QPoint>

#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

// A press, a move and a release of the mouse on a paint box, the main window's picture
// unless Box names another. They go to the callbacks that the box's mouse events call,
// so that an error a handler raises reaches the error box.
inline void Press(Qt::MouseButton Button, QPoint At, Qt::KeyboardModifiers Shift = {},
                  TPaintBox* Box = Form1->PaintBox1) {
    Box->OnMouseDown(Button, Shift, At.x(), At.y());
}

inline void Move(QPoint At, Qt::KeyboardModifiers Shift = {}, TPaintBox* Box = Form1->PaintBox1) {
    Box->OnMouseMove(Shift, At.x(), At.y());
}

inline void Release(Qt::MouseButton Button, QPoint At, Qt::KeyboardModifiers Shift = {},
                    TPaintBox* Box = Form1->PaintBox1) {
    Box->OnMouseUp(Button, Shift, At.x(), At.y());
}
