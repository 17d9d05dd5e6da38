// The windows on a screen of two device pixels per logical pixel (run with
// QT_SCALE_FACTOR=2 on a 1280 x 1024 offscreen screen): pictures rendered and shown at
// device resolution, pointer positions mapped to the picture's pixels, glyphs drawn for
// the ratio, and every window inside the screen.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "engine/formulas/formulas.h"
#include "engine/render/frBuilder.h"
#include "platform/numbers.h"
#include "platform/thread.h"
#include "tests/support/engineRender.h"
#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/common/placement.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"
#include "ui/main/viewNavigation.h"
#include "ui/widgets/paintBox.h"

namespace {

using HighDensityTest = UiTest;

// A mouse event at a logical position that falls between device pixels.
void SendMouse(QWidget* Target, QEvent::Type Type, QPointF At, Qt::MouseButtons Buttons) {
    QMouseEvent Event(Type, At, Target->mapToGlobal(At),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(Target, &Event);
}

QString Coordinate(long double Value) {
    return QString::fromStdString(FormatCoordinate(Value));
}

// Where the compositor places windows (Wayland), only the size is the program's to fit:
// the window's own, as the title bar the toolkit draws there is not known before the
// window first shows.
bool InsideTheScreen(const QWidget* Window) {
    const QRect Area = Window->screen()->availableGeometry();
    if (!PlatformPlacesWindows())
        return Area.width() >= Window->width() && Area.height() >= Window->height();
    return Area.contains(Window->frameGeometry());
}

} // namespace

TEST_F(HighDensityTest, TheMainPictureIsRenderedAndShownAtDevicePixels) {
    ShowMainWindowAndWait();
    ASSERT_EQ(Form1->PaintBox1->devicePixelRatioF(), 2.0);
    const QSize Device = Form1->PaintBox1->size() * 2;
    ASSERT_EQ(ImageBitmap.size(), Device);
    EXPECT_EQ(ImageBitmap, EngineRender(Device, Formulas[0], Gradients[0], 100, -2, 2, -2, 2));
    // On screen, each picture pixel is one device pixel.
    const QPixmap Shown = Form1->PaintBox1->grab();
    ASSERT_EQ(Shown.size(), Device);
    EXPECT_EQ(Shown.toImage().convertToFormat(QImage::Format_RGB32), ImageBitmap);
}

TEST_F(HighDensityTest, PointerPositionsBecomeDevicePixelsWithHalvesToEven) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    const int W = ImageBitmap.width(), H = ImageBitmap.height();
    // Logical (50.25, 25.25) is device (100.5, 50.5): halves to even give (100, 50).
    SendMouse(Form1->PaintBox1, QEvent::MouseButtonPress, {50.25, 25.25}, Qt::LeftButton);
    SendMouse(Form1->PaintBox1, QEvent::MouseMove, {100.25, 75.25}, Qt::LeftButton);
    // The band is drawn in device pixels: its left edge is the single column 100.
    const QImage Band = Form1->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb Inverted = Before.pixel(100, 100) ^ 0x00FFFFFF;
    EXPECT_EQ(Band.pixel(100, 100), Inverted);
    EXPECT_EQ(Band.pixel(101, 100), Before.pixel(101, 100));
    EXPECT_EQ(Band.pixel(99, 100), Before.pixel(99, 100));
    EXPECT_EQ(Band.pixel(150, 50), Before.pixel(150, 50) ^ 0x00FFFFFF);
    EXPECT_EQ(Band.pixel(150, 51), Before.pixel(150, 51));
    SendMouse(Form1->PaintBox1, QEvent::MouseButtonRelease, {100.25, 75.25}, Qt::NoButton);

    const TAxis X = ZoomInAxis({-2, 2}, W, 100, 200);
    const TAxis Y = ZoomInAxis({-2, 2}, H, 50, 150);
    EXPECT_EQ(Form1->Edit1->text(), Coordinate(X.Min));
    EXPECT_EQ(Form1->Edit2->text(), Coordinate(X.Max));
    EXPECT_EQ(Form1->Edit3->text(), Coordinate(Y.Min));
    EXPECT_EQ(Form1->Edit4->text(), Coordinate(Y.Max));
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(ImageBitmap,
              EngineRender({W, H}, Formulas[0], Gradients[0], 100, X.Min, X.Max, Y.Min, Y.Max));
}

TEST_F(HighDensityTest, TheSlideshowPictureIsRenderedAndShownAtDevicePixels) {
    Form3->Timer1->setInterval(24 * 60 * 60 * 1000);
    Form3->Timer2->setInterval(24 * 60 * 60 * 1000);
    Form3->show();
    SlideFrame = 16;
    Form3->Timer1->start();
    Form3->Timer1Timer(Form3->Timer1);
    const TGrad Grad = CopyGrad(SlideGrad);
    const TFormulaFunc Formula = SlideFormula;
    ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
    const QPixmap Picture = Form3->Image2->pixmap();
    const QSize Device = Form3->Image1->size() * 2;
    ASSERT_EQ(Picture.size(), Device);
    EXPECT_EQ(Picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(Picture.toImage().convertToFormat(QImage::Format_RGB32),
              EngineRender(Device, Formula, Grad, 100, -2, 2, -2, 2));
    Form3->hide();
}

TEST_F(HighDensityTest, GlyphsAreDrawnAtTheDeviceResolution) {
    for (QToolButton* Button : {Form1->SpeedButton3, Form1->SpeedButton4, Form1->SpeedButton5,
                                Form1->SpeedButton6, Form1->SpeedButton7, Form1->SpeedButton8}) {
        SCOPED_TRACE(Button->objectName().toStdString());
        for (QIcon::Mode Mode : {QIcon::Normal, QIcon::Disabled}) {
            const QPixmap Glyph = Button->icon().pixmap(QSize(16, 16), 2.0, Mode);
            EXPECT_EQ(Glyph.size(), QSize(32, 32));
            EXPECT_EQ(Glyph.devicePixelRatio(), 2.0);
        }
    }
}

TEST_F(HighDensityTest, EveryWindowOpensInsideTheScreen) {
    // 1280 x 1024 device pixels are 640 x 512 logical ones: the main window does not fit
    // at its design size.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 512));
    Form1->show();
    EXPECT_TRUE(InsideTheScreen(Form1));
    EXPECT_LT(Form1->width(), 667);
    ASSERT_TRUE(WaitForRenderEnd());
    // The picture is the shrunk paint area's, in device pixels.
    EXPECT_EQ(ImageBitmap.size(), Form1->PaintBox1->size() * 2);

    bool EditorInside = false, AboutInside = false;
    QTimer::singleShot(0, [&] {
        EditorInside = InsideTheScreen(Form2);
        Form2->reject();
    });
    Form1->SpeedButton9->click();
    QTimer::singleShot(0, [&] {
        AboutInside = InsideTheScreen(Form3);
        Form3->reject();
    });
    Form1->Button1->click();
    EXPECT_TRUE(EditorInside);
    EXPECT_TRUE(AboutInside);
}
