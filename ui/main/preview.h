#pragma once

#include <QImage>
#include <QRect>

#include "view/view.h"

// Stand-ins for a picture while its view renders, made from the picture on screen without
// smoothing; each is a new picture of Picture's size, white where Picture does not reach.

// Each pixel takes the pixel of Picture (which shows the view From) nearest to the same
// plane point of the view To; where From does not reach, or the views cannot be related
// (an empty or endless extent), it is white. Only the part both views share shows the
// old picture, so a picture of another place is never passed off as this one.
QImage PreviewOfView(const QImage& Picture, const TView& From, const TView& To);

// The rectangle From of Picture stretched over the rectangle To, a plain stretching copy.
// An empty rectangle copies nothing.
QImage StretchedPreview(const QImage& Picture, const QRect& To, const QRect& From);
