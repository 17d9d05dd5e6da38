#pragma once

#include <QImage>

#include <functional>

#include "engine/rows/gradient.h"
#include "ui/widgets/paintBox.h"

// The editor's strip of stop markers. It paints from a picture of its own, which keeps
// its pixels from one paint to the next. A marker drawn at once (a hover colour, the
// press on a marker) lands there and is shown by a repaint that only copies the picture,
// so it stays visible until the strip's next full repaint, which clears the picture and
// runs OnDrawMarkers: that draws every marker in its plain colour. The picture has the
// screen's device pixels, so that the triangles are drawn at its resolution, not
// enlarged from the layout's. Positions are in layout pixels, as the mouse handlers get
// them.
class TMarkerStrip : public TPaintBox {
  public:
    explicit TMarkerStrip(QWidget* Parent);

    // Draws every marker with DrawMarker, at a full repaint.
    std::function<void()> OnDrawMarkers;

    // The triangle (X, 0), (X + 4, H - 1), (X - 4, H - 1), filled with Fill. Shown at once,
    // except while every marker is drawn, when a marker just like the one drawn before
    // it is left out: thousands of stops share the strip's few hundred columns.
    void DrawMarker(int X, TColor Fill);
    // Markers drawn while a hold lasts are shown together when it ends, by one repaint,
    // unless RepaintNow has shown the strip meanwhile: a press on a marker redraws two
    // markers and then, as a rule, the whole strip.
    class THold {
      public:
        explicit THold(TMarkerStrip& Strip);
        ~THold();
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

      private:
        TMarkerStrip& FStrip;
    };
    // Every marker is drawn afresh at the next paint.
    void MarkDue();
    // ... and that paint is now, or once the event loop comes to it.
    void RepaintNow();
    void Invalidate();

  private:
    // Sizes the picture to the strip's device pixels.
    void Fit();
    void Paint(QPainter& Canvas);

    QImage FCanvas;
    bool FDue = true;
    bool FDrawingAll = false;
    int FHolds = 0;
    // A marker drawn during a hold, not shown yet.
    bool FShowDue = false;
    // The marker drawn last while drawing all: drawing it again changes no pixel.
    int FLastX = 0;
    TColor FLastFill = 0;
    bool FLastDrawn = false;
};
