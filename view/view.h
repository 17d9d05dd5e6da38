#pragma once

// The two bounds of one axis of a view: the plane value at the first and at the far
// edge of the picture.
struct TAxis {
    long double Min;
    long double Max;
};

// The part of the plane a picture shows, as the main window's view boxes and the
// slideshow hold it: XMin, XMax, YMin, YMax.
struct TView {
    TAxis X;
    TAxis Y;
};
