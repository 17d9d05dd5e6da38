#pragma once

#include <QAbstractItemDelegate>

#include <cstddef>
#include <functional>

class QPainter;

// Items of a list or combo box drawn by their window, all of one fixed height: OnDrawItem
// gets the row and the item's rectangle; the item's state is not passed, so a selected
// item looks like any other.
class TOwnerDrawDelegate : public QAbstractItemDelegate {
  public:
    TOwnerDrawDelegate(
        QObject* Parent, int ItemHeight,
        std::function<void(QPainter& Canvas, int Index, const QRect& Rect)> OnDrawItem);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

  private:
    int FItemHeight;
    std::function<void(QPainter&, int, const QRect&)> FOnDrawItem;
};

// Makes List (a list or a combo box of such items) hold Count items without text, and
// nothing else.
template <class TList> void FillEmptyItems(TList* List, std::size_t Count) {
    List->clear();
    for (std::size_t I = 0; I < Count; ++I)
        List->addItem(QString());
}
