#include "ui/widgets/ownerDrawnItems.h"

#include <utility>

TOwnerDrawDelegate::TOwnerDrawDelegate(
    QObject* Parent, int ItemHeight,
    std::function<void(QPainter& Canvas, int Index, const QRect& Rect)> OnDrawItem)
    : QAbstractItemDelegate(Parent), FItemHeight(ItemHeight), FOnDrawItem(std::move(OnDrawItem)) {}

void TOwnerDrawDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const {
    if (FOnDrawItem) FOnDrawItem(*Painter, Index.row(), Option.rect);
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
    return QSize(Option.rect.width(), FItemHeight);
}
