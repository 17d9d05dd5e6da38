#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>

// Logical lengths and positions in device pixels at a device pixel ratio, rounded to the
// nearest integer with halves to the even neighbour. At a ratio of 1 they are the
// logical values themselves.
int ToDevicePixels(qreal Logical, qreal Ratio);
QPoint ToDevicePixels(QPointF Logical, qreal Ratio);
QSize ToDevicePixels(QSize Logical, qreal Ratio);
