#include "ui/main/frMain.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/formulas/formulaCatalogue.h"
#include "ui/common/guarded.h"
#include "ui/common/seams.h"
#include "ui/main/preview.h"
#include "ui/main/viewBoxes.h"
#include "ui/widgets/paintBox.h"
#include "view/viewNavigation.h"

namespace {

// The mouse gesture on the paint box. DragMode keeps the kind of the last press;
// GestureArmed holds from a press made while no render runs until its release.
bool DragMode = true;
bool GestureArmed = false;
// Where the gesture began (less DragOffset) and where it went last; after a release
// the top-left and bottom-right corners of the zoom rectangle.
QPoint AnchorPoint;
QPoint CurrentPoint;
// Whether the next paint outlines AnchorPoint..CurrentPoint as the rubber band.
bool BandShown = false;
// Whether the drag's picture is yet to be checked against the view it stands for.
bool DragPictureDue = false;

bool SameView(const TView& A, const TView& B) {
    return A.X.Min == B.X.Min && A.X.Max == B.X.Max && A.Y.Min == B.Y.Min && A.Y.Max == B.Y.Max;
}

// The keyboard as it is now, not as it was at the click: a Shift held at this moment
// renders the new view at once.
bool ShiftDown() {
    return (KeyboardStateSeam() & Qt::ShiftModifier) != 0;
}

// Inverts the outline of the columns L..R-1 and rows T..B-1, every pixel once, so that
// a band one pixel thin is not inverted back. An empty rectangle draws nothing.
void InvertOutline(QPainter& Canvas, int L, int T, int R, int B) {
    if (R <= L || B <= T) return;
    Canvas.save();
    Canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
    Canvas.fillRect(QRect(L, T, R - L, 1), Qt::black);
    if (B - T > 1) Canvas.fillRect(QRect(L, B - 1, R - L, 1), Qt::black);
    if (B - T > 2) {
        Canvas.fillRect(QRect(L, T + 1, 1, B - T - 2), Qt::black);
        if (R - L > 1) Canvas.fillRect(QRect(R - 1, T + 1, 1, B - T - 2), Qt::black);
    }
    Canvas.restore();
}

void DrawBand(QPainter& Canvas) {
    if (!BandShown) return;
    InvertOutline(Canvas, std::min(AnchorPoint.x(), CurrentPoint.x()),
                  std::min(AnchorPoint.y(), CurrentPoint.y()),
                  std::max(AnchorPoint.x(), CurrentPoint.x()),
                  std::max(AnchorPoint.y(), CurrentPoint.y()));
}

void OrderCorners() {
    if (AnchorPoint.x() > CurrentPoint.x()) {
        const int X = AnchorPoint.x();
        AnchorPoint.setX(CurrentPoint.x());
        CurrentPoint.setX(X);
    }
    if (AnchorPoint.y() > CurrentPoint.y()) {
        const int Y = AnchorPoint.y();
        AnchorPoint.setY(CurrentPoint.y());
        CurrentPoint.setY(Y);
    }
}

} // namespace

// Every handler reads all its bounds first, then computes the new bounds, which throws
// at the first fault in the order of computation, and writes only when nothing faulted.

// A pan button moves one axis by a fifth of its length, reading and writing only the
// boxes of that axis; it renders when Shift is down, or always for the picture's keys.
void TForm1::PanButton(TViewAxes Axis, bool TowardMax, bool Render) {
    TView View = ReadView(ViewBoxes(), Axis);
    TAxis& Panned = Axis == TViewAxes::X ? View.X : View.Y;
    Panned = PanAxis(Panned, TowardMax);
    WriteView(ViewBoxes(), View, Axis);
    if (Render || ShiftDown()) SpeedButton1Click(nullptr);
}

// A zoom button scales the view about its centre by ZoomFactor.
void TForm1::ZoomButton(bool ZoomIn, bool Render) {
    const TView View = ReadView(ViewBoxes());
    WriteView(ViewBoxes(), ZoomView(View, ZoomIn));
    if (Render || ShiftDown()) SpeedButton1Click(nullptr);
}

void TForm1::SetupNavigation() {
    // Every new window starts with no gesture and the drag mode.
    DragMode = true;
    GestureArmed = false;
    AnchorPoint = CurrentPoint = QPoint(0, 0);
    BandShown = false;
    DragOffset = QPoint(0, 0);

    ConnectGuarded(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    ConnectGuarded(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    ConnectGuarded(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    ConnectGuarded(SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    ConnectGuarded(SpeedButton7, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);
    ConnectGuarded(SpeedButton8, &QToolButton::clicked, this, &TForm1::SpeedButton8Click);

    // The menu is nobody's context menu and nothing shows it: every press chooses its
    // own gesture.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto* Group = new QActionGroup(PopupMenu1);
    Group->setExclusive(true);
    auto RadioItem = [this, Group](const char* Name, const char* Caption) {
        QAction* Item = PopupMenu1->addAction(QString::fromLatin1(Caption));
        Item->setObjectName(QString::fromLatin1(Name));
        Item->setCheckable(true);
        Group->addAction(Item);
        return Item;
    };
    Drag1 = RadioItem("Drag1", "Drag");
    Zoom1 = RadioItem("Zoom1", "Zoom");
    Drag1->setChecked(true);
    ConnectGuarded(Drag1, &QAction::triggered, this, &TForm1::Drag1Click);
    ConnectGuarded(Zoom1, &QAction::triggered, this, &TForm1::Zoom1Click);

    ConnectGuarded(PaintBox1, &TPaintBox::OnMouseDown, this, &TForm1::PaintBox1MouseDown);
    ConnectGuarded(PaintBox1, &TPaintBox::OnMouseMove, this, &TForm1::PaintBox1MouseMove);
    ConnectGuarded(PaintBox1, &TPaintBox::OnMouseUp, this, &TForm1::PaintBox1MouseUp);
    PaintBox1->OnPaintOverlay = [](QPainter& Canvas) { DrawBand(Canvas); };

    // Connected after FormCreate's own selection, and fired only by a real change of
    // the index: re-picking the shown formula keeps a constant typed by hand.
    ConnectGuarded(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm1::ComboBox2Change);
}

void TForm1::SpeedButton3Click(QObject*) {
    PanButton(TViewAxes::X, true, false);
}
void TForm1::SpeedButton4Click(QObject*) {
    PanButton(TViewAxes::X, false, false);
}
void TForm1::SpeedButton5Click(QObject*) {
    PanButton(TViewAxes::Y, true, false);
}
void TForm1::SpeedButton6Click(QObject*) {
    PanButton(TViewAxes::Y, false, false);
}
void TForm1::SpeedButton7Click(QObject*) {
    ZoomButton(true, false);
}
void TForm1::SpeedButton8Click(QObject*) {
    ZoomButton(false, false);
}

bool TForm1::IsGestureArmed() const {
    return GestureArmed;
}

void TForm1::Drag1Click(QObject*) {
    DragMode = true;
    Drag1->setChecked(true);
}

void TForm1::Zoom1Click(QObject*) {
    DragMode = false;
    Zoom1->setChecked(true);
}

void TForm1::PaintBox1MouseDown(QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                                int Y) {
    // A gesture begun during a render does nothing, up to and including its release.
    GestureArmed = SpeedButton1->isEnabled();
    DragMode = Button == Qt::RightButton;
    AnchorPoint = QPoint(X - DragOffset.x(), Y - DragOffset.y());
    CurrentPoint = AnchorPoint;
    DragPictureDue = true;
}

void TForm1::PaintBox1MouseMove(QObject*, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (!GestureArmed) return;
    if (DragMode) {
        const TView View = ReadView(ViewBoxes());
        const std::int32_t Dx = X - CurrentPoint.x();
        const std::int32_t Dy = Y - CurrentPoint.y();
        const TView NewView = DragView(View, ImageBitmap.width(), ImageBitmap.height(), Dx, Dy);
        // A picture of another view than the boxes' (they were typed over, or its
        // render was stopped before a newer one began) is first mapped onto theirs.
        if (DragPictureDue && !SameView(ShownView(View), View)) {
            ImageBitmap = PreviewOfView(ImageBitmap, ShownView(View), View);
            NoteShownView(View);
        }
        DragPictureDue = false;
        DragOffset = QPoint(X - AnchorPoint.x(), Y - AnchorPoint.y());
        WriteView(ViewBoxes(), NewView);
        CurrentPoint = QPoint(X, Y);
        // The old picture, displaced, stands for the view the boxes now hold.
        PaintBox1->update();
        return;
    }
    std::int32_t BandY = Y;
    if (Shift & Qt::ShiftModifier) {
        const long double Extent =
            ProportionalExtent(ImageBitmap.width(), ImageBitmap.height(), X - AnchorPoint.x());
        BandY = static_cast<std::int32_t>(AnchorPoint.y() + static_cast<std::int64_t>(Extent));
    }
    CurrentPoint = QPoint(X, BandY);
    BandShown = true;
    PaintBox1->repaint();
}

void TForm1::PaintBox1MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers Shift, int, int) {
    // The gesture ends where its last move took it; the release's own place is not used.
    if (!GestureArmed) return;
    GestureArmed = false;
    // Not repainted here: the preview replaces the band, or after a failed zoom the
    // band stays until the next repaint.
    BandShown = false;
    OrderCorners();
    if (!DragMode) {
        const bool ZoomOut = (Shift & Qt::ControlModifier) != 0;
        const std::int32_t W = ImageBitmap.width();
        const std::int32_t H = ImageBitmap.height();
        const std::int32_t L = AnchorPoint.x(), T = AnchorPoint.y();
        const std::int32_t R = CurrentPoint.x(), B = CurrentPoint.y();
        const TView View = ReadView(ViewBoxes());
        const TView NewView =
            ZoomOut ? ZoomOutView(View, W, H, L, T, R, B) : ZoomInView(View, W, H, L, T, R, B);
        // The old picture, stretched to the new view, stands in until the render ends.
        // A picture of another view is mapped from its own view, not stretched as if it
        // showed the boxes' one.
        const TView Shown = ShownView(View);
        QImage PreviewBitmap;
        if (SameView(Shown, View)) {
            const QRect Band(L, T, R - L, B - T);
            PreviewBitmap = ZoomOut ? StretchedPreview(ImageBitmap, Band, ImageBitmap.rect())
                                    : StretchedPreview(ImageBitmap, ImageBitmap.rect(), Band);
        } else {
            PreviewBitmap = PreviewOfView(ImageBitmap, Shown, NewView);
        }
        DragOffset = QPoint(0, 0);
        WriteView(ViewBoxes(), NewView);
        ImageBitmap = PreviewBitmap;
        NoteShownView(NewView);
        PaintBox1->update();
    }
    SpeedButton1Click(nullptr);
}

void TForm1::ComboBox2Change(QObject*) {
    const int Index = ComboBox2->currentIndex();
    if (Index < 0 || Index >= static_cast<int>(FormulaCount)) return;
    const TFormulaEntry& Entry = FormulaCatalogue[static_cast<std::size_t>(Index)];
    if (!Entry.HasPreset) return;
    WriteCoordinate(Edit7, Entry.X0);
    WriteCoordinate(Edit8, Entry.Y0);
}
