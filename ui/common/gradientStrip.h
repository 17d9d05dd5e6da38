#pragma once

#include <QColor>
#include <QModelIndex>
#include <QRect>

#include "engine/rows/gradient.h"

class QPainter;

// Canvas colours (red in the low byte) to and from Qt's colours.
QColor QColorOf(TColor Color);
TColor TColorOf(const QColor& Color);

// A colour strip of Grad over Rect: one column per x from the left edge to the right
// edge inclusive (the last one falls just outside), sampled at (x - left) / width.
void DrawGradientStrip(QPainter& Canvas, const TGrad& Grad, const QRect& Rect);

// A list of gradient strips (View is QListView or QListWidget). A strip fills its item
// from the left edge to the right edge inclusive, one column more than the item is wide;
// each item is given one column less than the list's width, so that the strip's last
// column (t = 1) is the list's last visible column rather than one clipped beyond it.
template <class View> class TStripView : public View {
  public:
    using View::View;
    QRect visualRect(const QModelIndex& Index) const override {
        QRect Item = View::visualRect(Index);
        if (Item.width() > 1) Item.setWidth(Item.width() - 1);
        return Item;
    }
};
