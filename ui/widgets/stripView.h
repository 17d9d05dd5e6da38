#pragma once

#include <QModelIndex>
#include <QRect>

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
