#pragma once

#include <QProxyStyle>
#include <QRect>

class QGroupBox;
class QWidget;

// Group boxes as the windows are laid out for: the caption sits on the frame's top line,
// which is broken behind it, and that line runs through the caption's vertical middle.
// Children placed from the box's top-left corner (a button at y = 15, a label at y = 20)
// then lie inside the frame. Everything else is drawn by the application's style.
class TGroupBoxStyle : public QProxyStyle {
  public:
    TGroupBoxStyle();

    QRect subControlRect(ComplexControl Control, const QStyleOptionComplex* Option, SubControl Part,
                         const QWidget* Widget = nullptr) const override;
    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                            QPainter* Painter, const QWidget* Widget = nullptr) const override;
};

// A group box with its caption at its place in Parent, drawn by a TGroupBoxStyle that
// the box owns.
QGroupBox* NewGroupBox(QWidget* Parent, const char* Name, QRect Place, const char* Caption);
