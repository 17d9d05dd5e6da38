#include <gtest/gtest.h>

#include <QImage>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "tests/support/fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/slowRender.h"
#include "tests/support/viewTexts.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"
#include "view/viewNavigation.h"

namespace {

// The wheel step written out once more, straight from its definition, to hold the
// program's arithmetic against: Px = XMin + ((X * (XMax - XMin)) / W), then
// XMin' = Px - (Px - XMin) / F and XMax' = Px + (XMax - Px) / F (* F to zoom out), and
// the same for y. Each step reads the texts afresh and writes them back formatted.
TTexts TranscribedNotch(const TTexts& View, int W, int H, int X, int Y, bool ZoomIn) {
    const long double F = 1.2L;
    const long double XMin = StrToFloat(View[0]);
    const long double XMax = StrToFloat(View[1]);
    const long double YMin = StrToFloat(View[2]);
    const long double YMax = StrToFloat(View[3]);
    const long double Px = XMin + ((X * (XMax - XMin)) / W);
    const long double Py = YMin + ((Y * (YMax - YMin)) / H);
    if (ZoomIn)
        return {FormatCoordinate(Px - (Px - XMin) / F), FormatCoordinate(Px + (XMax - Px) / F),
                FormatCoordinate(Py - (Py - YMin) / F), FormatCoordinate(Py + (YMax - Py) / F)};
    return {FormatCoordinate(Px - (Px - XMin) * F), FormatCoordinate(Px + (XMax - Px) * F),
            FormatCoordinate(Py - (Py - YMin) * F), FormatCoordinate(Py + (YMax - Py) * F)};
}

class WheelTest : public UiTest {
  protected:
    // Through the paint box's callback, so that errors reach the error box.
    static void Wheel(int Delta, QPoint At, Qt::KeyboardModifiers Shift = {}) {
        Form1->PaintBox1->OnMouseWheel(Shift, Delta, At.x(), At.y());
    }
    std::string Errors() const { return ErrorBoxes.join(QLatin1Char('|')).toStdString(); }
};

struct WheelCase {
    const char* Name;
    TTexts View;
    QSize Picture;
    QPoint At;
    std::vector<int> Deltas;
};

// Every notch gives, to the last digit of the texts, what the definition gives.
TEST_F(WheelTest, NotchesZoomAboutThePointerAsDefined) {
    Form1->Edit9->setText(QStringLiteral("1"));
    const QSize Box(486, 435), Odd(333, 77);
    const TTexts Deep = {"-1.76877", "-1.76875", "0.00171", "0.00173"};
    const TTexts Reversed = {"2", "-2", "1.5", "-0.5"};
    const std::vector<WheelCase> Cases = {
        {"in at the top-left corner", DefaultView, Box, {0, 0}, {120}},
        {"in at the top-right corner", DefaultView, Box, {485, 0}, {120}},
        {"in at the bottom-left corner", DefaultView, Box, {0, 434}, {120}},
        {"out at the bottom-right corner", DefaultView, Box, {485, 434}, {-120}},
        {"in at the centre", DefaultView, Box, {243, 217}, {120}},
        {"out at the centre", DefaultView, Box, {243, 217}, {-120}},
        {"in at an odd pixel of an odd picture", DefaultView, Odd, {37, 61}, {120}},
        {"out at an odd pixel of an odd picture", DefaultView, Odd, {331, 5}, {-120}},
        {"in, deep", Deep, Box, {101, 333}, {120}},
        {"in, reversed view", Reversed, Box, {77, 300}, {120}},
        {"out, reversed view", Reversed, Odd, {200, 40}, {-120}},
        {"in then out", Deep, Box, {150, 100}, {120, -120}},
        {"out then in", DefaultView, Odd, {13, 71}, {-120, 120}},
        {"three in", DefaultView, Box, {400, 20}, {120, 120, 120}},
        // A new bound near zero shows every bit of the computation in its 15 digits: a
        // product taken in another order, or a multiplication by 1/F, gives other texts.
        {"in, new bounds near zero",
         {"-1.569", "0.151", "-0.195", "1.907"},
         Box,
         {230, 231},
         {120}},
        {"out, new bounds near zero",
         {"-1.642", "-0.175", "1.715", "0.151"},
         Box,
         {196, 225},
         {-120}},
        {"collapsed view", {"0.25", "0.25", "-1", "-1"}, Box, {100, 50}, {120}},
        {"near the largest values",
         {"-1E4930", "1E4930", "1E4929", "2E4929"},
         Box,
         {10, 400},
         {120}},
    };
    for (const WheelCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetView(Case.View);
        TTexts Expected = Case.View;
        for (int Delta : Case.Deltas) {
            ImageBitmap = PatternImage(Case.Picture.width(), Case.Picture.height());
            Wheel(Delta, Case.At);
            Expected = TranscribedNotch(Expected, Case.Picture.width(), Case.Picture.height(),
                                        Case.At.x(), Case.At.y(), Delta > 0);
            EXPECT_EQ(ViewTexts(), Expected);
            ASSERT_TRUE(WaitForQuiet());
        }
    }
    EXPECT_EQ(Errors(), "");
}

// The texts the end-to-end test expects after its notch, at (150, 100) of the picture.
TEST_F(WheelTest, NotchOfTheEndToEndTest) {
    const TTexts Zoomed = {"-1.17695473251029", "-0.353909465020576", "-1.54022988505747",
                           "-0.620689655172414"};
    SetView(Zoomed);
    ImageBitmap = PatternImage(486, 435);
    Wheel(120, {150, 100});
    EXPECT_EQ(ViewTexts(), TTexts({"-1.13461701298921", "-0.448745956747786", "-1.50499845862509",
                                   "-0.738714933720879"}));
    EXPECT_EQ(ViewTexts(), TranscribedNotch(Zoomed, 486, 435, 150, 100, true));
    ASSERT_TRUE(WaitForQuiet());
}

// A fault shows its message and changes nothing: no box, no picture, no render.
TEST_F(WheelTest, FaultLeavesEverythingAsItWas) {
    struct FaultCase {
        const char* Name;
        TTexts View;
        QPoint At;
        std::string Error;
    };
    const std::vector<FaultCase> Cases = {
        {"the width overflows",
         {"-1E4932", "1E4932", "-2", "2"},
         {100, 50},
         "Floating point overflow."},
        // The overflow comes first; 0 * inf after it is not the message.
        {"the width overflows at column 0",
         {"-1E4932", "1E4932", "-2", "2"},
         {0, 50},
         "Floating point overflow."},
        {"a bound overflows",
         {"-1E4932", "1.1E4932", "-2", "2"},
         {485, 50},
         "Floating point overflow."},
        {"unreadable",
         {"-2", "2", "abc", "2"},
         {100, 50},
         "'abc' is not a valid floating point value."},
    };
    for (const FaultCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ErrorBoxes.clear();
        SetView(Case.View);
        ImageBitmap = PatternImage(486, 435);
        const qint64 Picture = ImageBitmap.cacheKey();
        Wheel(-120, Case.At);
        EXPECT_EQ(Errors(), Case.Error);
        EXPECT_EQ(ViewTexts(), Case.View);
        EXPECT_EQ(ImageBitmap.cacheKey(), Picture);
        EXPECT_FALSE(Form1->Rendering());
    }
}

// Trackpads send parts of a notch; they add up, and a whole notch is one step.
TEST_F(WheelTest, SmallDeltasAddUpToNotches) {
    Form1->Edit9->setText(QStringLiteral("1"));
    struct DeltaCase {
        const char* Name;
        std::vector<int> Deltas;
        std::vector<int> NotchesAfterEach; // +1 in, -1 out
    };
    const std::vector<DeltaCase> Cases = {
        {"30 + 30 + 60", {30, 30, 60}, {0, 0, 1}},
        {"backward", {-30, -30, -60}, {0, 0, -1}},
        {"two notches at once", {240}, {2}},
        {"a part left over", {100, 100, 40}, {0, 1, 1}},
        {"back and forth", {60, -60, 120}, {0, 0, 1}},
    };
    const QPoint At(200, 100);
    for (const DeltaCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetView(DefaultView);
        TTexts Expected = DefaultView;
        for (std::size_t I = 0; I < Case.Deltas.size(); ++I) {
            ImageBitmap = PatternImage(486, 435);
            Wheel(Case.Deltas[I], At);
            const int Notches = Case.NotchesAfterEach[I];
            for (int N = 0; N < std::abs(Notches); ++N)
                Expected = TranscribedNotch(Expected, 486, 435, At.x(), At.y(), Notches > 0);
            EXPECT_EQ(ViewTexts(), Expected) << "after delta " << I;
            ASSERT_TRUE(WaitForQuiet());
        }
    }
    EXPECT_EQ(Errors(), "");
}

// The picture is scaled about the pointer at once, without smoothing; zooming out leaves
// white where the old picture no longer reaches.
TEST_F(WheelTest, PicturePreviewsScaledAboutThePointer) {
    ShowMainWindowAndWait();
    StartSlowRender();
    const QRgb White = qRgb(255, 255, 255);
    const QPoint At(100, 50);
    ImageBitmap = PatternImage(486, 435);
    Wheel(120, At);
    ASSERT_EQ(ImageBitmap.size(), QSize(486, 435));
    EXPECT_EQ(PatternPlace(ImageBitmap.pixel(At)), At);
    // 24 pixels from the pointer come from 20 pixels from it.
    EXPECT_EQ(PatternPlace(ImageBitmap.pixel(At + QPoint(24, 24))), At + QPoint(20, 20));
    EXPECT_EQ(PatternPlace(ImageBitmap.pixel(0, 0)), QPoint(17, 8));
    // Nearest neighbour: every preview pixel is a pixel of the picture.
    EXPECT_EQ(ImageBitmap.pixel(300, 300) & 0xFF000000u, 0xFF000000u);
    EXPECT_NE(ImageBitmap.pixel(300, 300), White);

    ImageBitmap = PatternImage(486, 435);
    Wheel(-120, At);
    EXPECT_EQ(PatternPlace(ImageBitmap.pixel(At)), At);
    EXPECT_EQ(PatternPlace(ImageBitmap.pixel(At + QPoint(20, 20))), At + QPoint(24, 24));
    EXPECT_EQ(ImageBitmap.pixel(0, 0), White);
    EXPECT_EQ(ImageBitmap.pixel(485, 434), White);
    // Shown at once: the paint box draws the preview.
    QImage Shot(Form1->PaintBox1->size(), QImage::Format_RGB32);
    Form1->PaintBox1->render(&Shot, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(Shot, ImageBitmap);
    Form1->Edit9->setText(QStringLiteral("1"));
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Errors(), "");
}

// Notches during a render stop it; once it has ended, one render of the last view
// starts, and the stopped render's picture is never shown.
TEST_F(WheelTest, NotchesDuringARenderEndInOneRenderOfTheLastView) {
    ShowMainWindowAndWait();
    StartSlowRender();
    const std::size_t Recorded = Form1->History().Count();
    TTexts Expected = ViewTexts();
    const QPoint At(300, 200);
    for (int Notch = 0; Notch < 5; ++Notch) {
        Wheel(120, At);
        Expected = TranscribedNotch(Expected, 486, 435, At.x(), At.y(), true);
        EXPECT_TRUE(Form1->RenderQueued());
    }
    EXPECT_EQ(ViewTexts(), Expected);
    const qint64 Preview = ImageBitmap.cacheKey();
    ASSERT_TRUE(WaitUntil([] { return !Form1->RenderQueued(); }));
    // The new render runs (it is as slow as the stopped one) and is the only one.
    EXPECT_TRUE(Form1->Rendering());
    ASSERT_EQ(Form1->History().Count(), Recorded + 1);
    EXPECT_EQ(EntryTexts(Form1->History().Entry(Recorded)), Expected);
    EXPECT_EQ(ImageBitmap.cacheKey(), Preview);
    Form1->SpeedButton2Click(nullptr);
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Form1->History().Count(), Recorded + 1);
    EXPECT_NE(ImageBitmap.cacheKey(), Preview);
    EXPECT_EQ(Errors(), "");
}

// A Stop while a render waits for its turn stops for good.
TEST_F(WheelTest, StopCancelsTheWaitingRender) {
    ShowMainWindowAndWait();
    StartSlowRender();
    const std::size_t Recorded = Form1->History().Count();
    Wheel(120, {300, 200});
    ASSERT_TRUE(Form1->RenderQueued());
    Form1->SpeedButton2Click(nullptr);
    EXPECT_FALSE(Form1->RenderQueued());
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Form1->History().Count(), Recorded);
    EXPECT_EQ(Errors(), "");
}

// The wheel waits for a button gesture to end, and does nothing before the first picture.
TEST_F(WheelTest, WheelDoesNothingDuringAGestureOrWithoutAPicture) {
    ImageBitmap = QImage();
    Wheel(120, {100, 50});
    EXPECT_EQ(ViewTexts(), DefaultView);
    EXPECT_FALSE(Form1->Rendering());

    ImageBitmap = PatternImage(486, 435);
    Form1->PaintBox1->OnMouseDown(Qt::RightButton, {}, 100, 100);
    Form1->PaintBox1->OnMouseMove({}, 110, 120);
    const TTexts Dragged = ViewTexts();
    Wheel(120, {110, 120});
    EXPECT_EQ(ViewTexts(), Dragged);
    EXPECT_FALSE(Form1->Rendering());
    Form1->PaintBox1->OnMouseUp(Qt::RightButton, {}, 110, 120);
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Errors(), "");
}

// A real wheel event over the paint box reaches the handler at its position.
TEST_F(WheelTest, WheelEventsOverThePaintBoxZoom) {
    Form1->Edit9->setText(QStringLiteral("1"));
    ImageBitmap = PatternImage(486, 435);
    const QPoint At(150, 100);
    QWheelEvent Event(QPointF(At), QPointF(Form1->PaintBox1->mapToGlobal(At)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Form1->PaintBox1, &Event);
    EXPECT_EQ(ViewTexts(), TranscribedNotch(DefaultView, 486, 435, 150, 100, true));
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Errors(), "");
}

// Paint events that reach a widget.
class TPaintCount : public QObject {
  public:
    explicit TPaintCount(QWidget* Widget) { Widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Count;
        return false;
    }
    int Count = 0;
};

// A wheel event from the window system, as a burst of queued ones delivers it: back to
// back, before the event loop gets to anything else.
void SystemWheel(int Delta, QPoint At) {
    QWheelEvent Event(QPointF(At), QPointF(Form1->PaintBox1->mapToGlobal(At)), QPoint(),
                      QPoint(0, Delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&Event);
    QCoreApplication::instance()->notify(Form1->PaintBox1, &Event);
}

// Notches queued together are taken in one go: the boxes end exactly where the notches
// one by one would have taken them, in their order and each at its own place, and the
// picture is previewed once for the first and once for all the rest, not once a notch.
TEST_F(WheelTest, QueuedNotchesBecomeOneZoomWithTheResultOfEach) {
    ShowMainWindowAndWait();
    StartSlowRender();
    const QSize Picture = ImageBitmap.size();
    struct TQueued {
        int Delta;
        QPoint At;
    };
    std::vector<TQueued> Burst;
    for (int I = 0; I < 300; ++I)
        Burst.push_back({I % 7 == 3    ? -120
                         : I % 11 == 5 ? 60
                                       : 120,
                         {40 + (I % 3) * 150, 30 + (I % 5) * 80}});
    TTexts Expected = ViewTexts();
    TWheelNotches Notches;
    for (const TQueued& Wheel : Burst) {
        const int N = Notches.Add(Wheel.Delta);
        for (int K = 0; K < std::abs(N); ++K)
            Expected = TranscribedNotch(Expected, Picture.width(), Picture.height(), Wheel.At.x(),
                                        Wheel.At.y(), N > 0);
    }
    TPaintCount Paints(Form1->PaintBox1);
    for (const TQueued& Wheel : Burst)
        SystemWheel(Wheel.Delta, Wheel.At);
    ASSERT_TRUE(WaitUntil([&] { return ViewTexts() == Expected; }));
    EXPECT_LE(Paints.Count, 3);
    ASSERT_TRUE(WaitUntil([] { return !Form1->RenderQueued(); }));
    EXPECT_EQ(EntryTexts(Form1->History().Entry(Form1->History().Count() - 1)), Expected);
    Form1->SpeedButton2Click(nullptr);
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Errors(), "");
}

// A fault among queued notches: the notches before it are taken, its message is shown
// once, and the boxes keep the view of the last notch that could be taken.
TEST_F(WheelTest, AFaultAmongQueuedNotchesKeepsTheNotchesBeforeIt) {
    // Each notch out widens the view until a bound overflows.
    const TTexts Large = {"-1E4931", "1E4931", "-2", "2"};
    SetView(Large);
    ImageBitmap = PatternImage(486, 435);
    TTexts Expected = Large;
    int Taken = 0;
    for (;;) {
        const TTexts Next = TranscribedNotch(Expected, 486, 435, 1, 50, false);
        const bool Finite = std::all_of(Next.begin(), Next.end(), [](const std::string& Text) {
            return Text.find_first_of("NI") == std::string::npos;
        });
        if (!Finite) break;
        Expected = Next;
        ++Taken;
    }
    ASSERT_GE(Taken, 2);
    ASSERT_LT(Taken, 40);
    Form1->Edit9->setText(QStringLiteral("1"));
    for (int K = 0; K < 40; ++K)
        SystemWheel(-120, {1, 50});
    ASSERT_TRUE(WaitUntil([this] { return !ErrorBoxes.isEmpty(); }));
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(ErrorBoxes.first(), QStringLiteral("Floating point overflow."));
    EXPECT_EQ(ViewTexts(), Expected);
}

// The pixel of a W x H picture of View under the plane point (X, Y).
QPoint PixelOf(const TTexts& View, QSize Size, long double X, long double Y) {
    const long double XMin = StrToFloat(View[0]), XMax = StrToFloat(View[1]);
    const long double YMin = StrToFloat(View[2]), YMax = StrToFloat(View[3]);
    return {static_cast<int>(std::floor((X - XMin) / ((XMax - XMin) / Size.width()))),
            static_cast<int>(std::floor((Y - YMin) / ((YMax - YMin) / Size.height())))};
}

// While a render of a small view B runs, the picture on screen still shows the whole
// view A: a notch's preview shows what A holds of the new view (here all of it lies in
// one pixel of A), not the whole of A scaled as if it were B.
TEST_F(WheelTest, APreviewShowsTheNewViewFromThePicturesOwnView) {
    ShowMainWindowAndWait();
    const QImage A = ImageBitmap;
    StartSlowRender();
    Wheel(120, {100, 50});
    const QPoint Under = PixelOf(DefaultView, A.size(), 0.25L, 0);
    ASSERT_TRUE(A.rect().contains(Under));
    ASSERT_EQ(ImageBitmap.size(), A.size());
    for (int Y = 0; Y < ImageBitmap.height(); Y += 7)
        for (int X = 0; X < ImageBitmap.width(); X += 7)
            ASSERT_EQ(ImageBitmap.pixel(X, Y), A.pixel(Under)) << X << ", " << Y;
    Form1->SpeedButton2Click(nullptr);
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Errors(), "");
}

// Boxes typed over with a view that shares only half of the picture's: a drag and a
// rubber band preview that half from where it lies in the picture, and white beside it.
TEST_F(WheelTest, DragPreviewsTheSharedPartOfThePicturesOwnView) {
    ShowMainWindowAndWait();
    const QImage A = ImageBitmap;
    const int W = A.width();
    const TTexts Half = {"0", "4", "-2", "2"};
    const QRgb White = qRgb(255, 255, 255);

    SetView(Half);
    Form1->PaintBox1->OnMouseDown(Qt::RightButton, {}, 100, 100);
    Form1->PaintBox1->OnMouseMove({}, 110, 100);
    EXPECT_EQ(DragOffset, QPoint(10, 0));
    for (int X : {0, 100, W / 2 - 1}) {
        SCOPED_TRACE(X);
        const long double Plane = (X + 0.5L) * (4.0L / W);
        EXPECT_EQ(ImageBitmap.pixel(X, 200),
                  A.pixel(PixelOf(DefaultView, A.size(), Plane, 0).x(), 200));
    }
    EXPECT_EQ(ImageBitmap.pixel(W - 1, 200), White);
    Form1->PaintBox1->OnMouseUp(Qt::RightButton, {}, 110, 100);
    Form1->SpeedButton2Click(nullptr);
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Errors(), "");
}

TEST_F(WheelTest, BandPreviewsTheSharedPartOfThePicturesOwnView) {
    ShowMainWindowAndWait();
    const QImage A = ImageBitmap;
    const int W = A.width(), H = A.height();
    const QRgb White = qRgb(255, 255, 255);
    SetView({"0", "4", "-2", "2"});
    Form1->PaintBox1->OnMouseDown(Qt::LeftButton, {}, 0, 0);
    Form1->PaintBox1->OnMouseMove({}, W / 2, H);
    Form1->PaintBox1->OnMouseUp(Qt::LeftButton, {}, W / 2, H);
    const TTexts Zoomed = ViewTexts();
    for (int X : {0, 200, W - 1}) {
        SCOPED_TRACE(X);
        const long double Plane =
            StrToFloat(Zoomed[0]) +
            (X + 0.5L) * ((StrToFloat(Zoomed[1]) - StrToFloat(Zoomed[0])) / W);
        const QPoint From = PixelOf(DefaultView, A.size(), Plane, 0);
        EXPECT_EQ(ImageBitmap.pixel(X, 100), From.x() < W ? A.pixel(From.x(), 100) : White);
    }
    EXPECT_NE(ImageBitmap.pixel(0, 100), A.pixel(0, 100));
    Form1->SpeedButton2Click(nullptr);
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(Errors(), "");
}

} // namespace
