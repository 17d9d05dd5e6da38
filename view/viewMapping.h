#pragma once

#include <vector>

#include "view/view.h"

// Which pixel of a picture of the view From lies under each pixel of a picture of the
// view To, both W x H pixels: for a preview of To made from the picture of From.
struct TPixelMapping {
    // For each column (row) of To's picture, the column (row) of From's picture under its
    // centre, or -1 where From does not reach.
    std::vector<int> Columns;
    std::vector<int> Rows;
};

// Views that cannot be related (an empty or endless extent of From, an endless one of To)
// map every pixel to -1. Views far apart overflow on the way; that is no fault of the
// user's, and the floating-point flags are left as they were.
TPixelMapping MapPixels(const TView& From, const TView& To, int W, int H);
