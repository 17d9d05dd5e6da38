#include "ui/main/frMain.h"

#include <QPushButton>
#include <QWheelEvent>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/worker/frBuilder.h"
#include "platform/numbers.h"
#include "ui/common/guarded.h"
#include "ui/main/preview.h"
#include "ui/main/viewBoxes.h"
#include "ui/widgets/paintBox.h"
#include "view/viewNavigation.h"

namespace {

// The view as the boxes hold it once written and read back: each step of a run of
// notches starts from the texts that the step before it would have left.
TView AsWritten(const TView& View) {
    auto Bound = [](long double Value) { return StrToFloat(FormatCoordinate(Value)); };
    const long double XMin = Bound(View.X.Min);
    const long double XMax = Bound(View.X.Max);
    const long double YMin = Bound(View.Y.Min);
    return {{XMin, XMax}, {YMin, Bound(View.Y.Max)}};
}

// Wheel events that queue up faster than the window follows them (a fling gives
// thousands) become one zoom: the first of a burst is handled as it comes, the rest
// are collected until the event loop has delivered everything queued behind it, and
// then handled together, in one pass of the arithmetic with one preview, one repaint
// and one restart of the render.
class TWheelBatch : public QObject {
  public:
    TWheelBatch(TPaintBox* Box, std::function<void(const std::vector<TForm1::TWheelStep>&)> Handle)
        : QObject(Box), FBox(Box), FHandle(std::move(Handle)) {
        Box->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Only the window system's events queue up; one sent by the program is its own.
        if (Watched != FBox || Event->type() != QEvent::Wheel || !Event->spontaneous())
            return false;
        auto* Wheel = static_cast<QWheelEvent*>(Event);
        if (!FOpen) {
            FOpen = true;
            QMetaObject::invokeMethod(
                this, [this] { Flush(); }, Qt::QueuedConnection);
            return false;
        }
        const QPoint At = FBox->PointerPixel(Wheel->position());
        FSteps.push_back({Wheel->angleDelta().y(), At.x(), At.y()});
        Wheel->accept();
        return true;
    }

  private:
    void Flush() {
        FOpen = false;
        std::vector<TForm1::TWheelStep> Steps;
        Steps.swap(FSteps);
        if (!Steps.empty()) FHandle(Steps);
    }

    TPaintBox* FBox;
    std::function<void(const std::vector<TForm1::TWheelStep>&)> FHandle;
    bool FOpen = false;
    std::vector<TForm1::TWheelStep> FSteps;
};

} // namespace

void TForm1::SetupWheel() {
    ConnectGuarded(PaintBox1, &TPaintBox::OnMouseWheel, this, &TForm1::PaintBox1MouseWheel);
    new TWheelBatch(PaintBox1, [this](const std::vector<TWheelStep>& Steps) {
        Guarded(this, [&] { WheelSteps(Steps); });
    });
}

// Each notch zooms by ZoomFactor about the plane point under the pointer, which stays
// where it is: forward zooms in, backward out.
void TForm1::PaintBox1MouseWheel(QObject*, Qt::KeyboardModifiers, int WheelDelta, int X, int Y) {
    WheelSteps({{WheelDelta, X, Y}});
}

void TForm1::WheelSteps(const std::vector<TWheelStep>& Steps) {
    // A button gesture owns the boxes and the picture until its release.
    if (IsGestureArmed()) return;
    std::vector<int> Notches;
    bool Any = false;
    for (const TWheelStep& Step : Steps) {
        Notches.push_back(FWheel.Add(Step.Delta));
        Any = Any || Notches.back() != 0;
    }
    const std::int32_t W = ImageBitmap.width();
    const std::int32_t H = ImageBitmap.height();
    // Before the first picture there is nothing under the pointer to zoom about.
    if (!Any || W == 0 || H == 0) return;
    const TView Boxes = ReadView(ViewBoxes());
    // The steps up to a fault are taken, as they would be one by one; the fault is
    // reported after them.
    TView View = Boxes;
    int Taken = 0;
    std::exception_ptr Fault;
    try {
        for (std::size_t I = 0; I < Steps.size(); ++I)
            for (int Notch = 0; Notch < std::abs(Notches[I]); ++Notch) {
                View = AsWritten(WheelView(View, W, H, Steps[I].X, Steps[I].Y, Notches[I] > 0));
                ++Taken;
            }
    } catch (...) {
        Fault = std::current_exception();
    }
    if (Taken > 0) {
        // The picture on screen, mapped from its own view, stands in for the new one.
        QImage Preview = PreviewOfView(ImageBitmap, ShownView(Boxes), View);
        WriteView(ViewBoxes(), View);
        ImageBitmap = Preview;
        NoteShownView(View);
        PaintBox1->repaint();
        RenderView();
    }
    if (Fault) std::rethrow_exception(Fault);
}

void TForm1::RenderView() {
    // Stopped, not queued: however many views follow, only the last is rendered.
    FRender.Restart([this] { SpeedButton1Click(nullptr); });
}
