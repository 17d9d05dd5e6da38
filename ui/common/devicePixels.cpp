#include "ui/common/devicePixels.h"

#include <cmath>

int ToDevicePixels(qreal Logical, qreal Ratio) {
    // nearbyint rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(Logical * Ratio));
}

QPoint ToDevicePixels(QPointF Logical, qreal Ratio) {
    return QPoint(ToDevicePixels(Logical.x(), Ratio), ToDevicePixels(Logical.y(), Ratio));
}

QSize ToDevicePixels(QSize Logical, qreal Ratio) {
    return QSize(ToDevicePixels(Logical.width(), Ratio), ToDevicePixels(Logical.height(), Ratio));
}
