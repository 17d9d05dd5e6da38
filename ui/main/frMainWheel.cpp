#include "ui/main/frMain.h"

#include <QPainter>
#include <QPushButton>

#include <cstdint>
#include <cstdlib>

#include "engine/render/frBuilder.h"
#include "ui/common/guarded.h"
#include "ui/common/picture.h"
#include "ui/main/viewBoxes.h"
#include "ui/main/viewNavigation.h"
#include "ui/widgets/paintBox.h"

namespace {

// The picture magnified by Scale about the pixel (X, Y), without smoothing; what it no
// longer covers is white.
QImage ScaledAbout(const QImage& Picture, int X, int Y, qreal Scale) {
    QImage Preview = NewPicture(Picture.width(), Picture.height());
    Preview.fill(Qt::white);
    QPainter Canvas(&Preview);
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas.translate(X, Y);
    Canvas.scale(Scale, Scale);
    Canvas.translate(-X, -Y);
    Canvas.drawImage(0, 0, Picture);
    return Preview;
}

} // namespace

void TForm1::SetupWheel() {
    ConnectGuarded(PaintBox1, &TPaintBox::OnMouseWheel, this, &TForm1::PaintBox1MouseWheel);
}

// Each notch zooms by ZoomFactor about the plane point under the pointer, which stays
// where it is: forward zooms in, backward out.
void TForm1::PaintBox1MouseWheel(QObject*, Qt::KeyboardModifiers, int WheelDelta, int X, int Y) {
    // A button gesture owns the boxes and the picture until its release.
    if (IsGestureArmed()) return;
    const int Notches = FWheel.Add(WheelDelta);
    const bool ZoomIn = Notches > 0;
    for (int Notch = 0; Notch < std::abs(Notches); ++Notch) {
        const std::int32_t W = ImageBitmap.width();
        const std::int32_t H = ImageBitmap.height();
        // Before the first picture there is nothing under the pointer to zoom about.
        if (W == 0 || H == 0) return;
        const TView NewView = WheelView(ReadView(ViewBoxes()), W, H, X, Y, ZoomIn);
        const qreal Scale =
            ZoomIn ? static_cast<qreal>(ZoomFactor) : 1 / static_cast<qreal>(ZoomFactor);
        QImage Preview = ScaledAbout(ImageBitmap, X, Y, Scale);
        WriteView(ViewBoxes(), NewView);
        ImageBitmap = Preview;
        PaintBox1->repaint();
        RenderView();
    }
}

void TForm1::RenderView() {
    // Stopped, not queued: however many views follow, only the last is rendered.
    FRender.Restart([this] { SpeedButton1Click(nullptr); });
}
