// The windows on a screen of two device pixels per logical pixel (run with
// QT_SCALE_FACTOR=2 on a 1280 x 1024 offscreen screen): pictures rendered and shown at
// device resolution, pointer positions mapped to the picture's pixels, glyphs drawn for
// the ratio, and every window inside the screen.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <utility>

#include "engine/formulas/formulas.h"
#include "engine/worker/frBuilder.h"
#include "platform/numbers.h"
#include "platform/thread.h"
#include "tests/support/engineRender.h"
#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/common/placement.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"
#include "view/viewNavigation.h"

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

    const TView Zoomed = ZoomInView({{-2, 2}, {-2, 2}}, W, H, 100, 50, 200, 150);
    const TAxis X = Zoomed.X, Y = Zoomed.Y;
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

// The stop markers are drawn on the screen's pixels, as the strips are: their slanted
// edges step by one device pixel, where a triangle drawn for the layout and enlarged
// steps by two. A click still hits within 3 layout pixels of a marker's centre.
TEST_F(HighDensityTest, StopMarkersAreDrawnAtTheDeviceResolution) {
    EditorGradients = {{{0, 0.5L, 1}, {0x000000, 0x0000FF, 0xFFFFFF}}};
    Form2->ListBox1->clear();
    Form2->ListBox1->addItem(QString());
    Form2->ListBox1->setCurrentRow(0);
    Form2->ListBox1Click(nullptr);
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    const QImage Strip = Form2->PaintBox2->grab().toImage();
    ASSERT_EQ(Strip.size(), Form2->PaintBox2->size() * 2);
    const int X = Form2->StopToX(0.5L);
    ASSERT_EQ(X, 236);
    // The marker's axis lies between the device columns 2X and 2X + 1.
    auto Black = [&](int Column, int Row) {
        return Strip.pixelColor(Column, Row) == QColor(Qt::black);
    };
    int OddEdges = 0;
    for (int Row = 0; Row < Strip.height(); ++Row) {
        SCOPED_TRACE(Row);
        // The row's outline, from the outside in: the first black column from the left.
        int Left = 2 * X - 12;
        while (Left <= 2 * X && !Black(Left, Row))
            ++Left;
        // Symmetric about the axis, and on the line from the apex to the base.
        EXPECT_FALSE(Black(Left - 1, Row));
        EXPECT_TRUE(Black(2 * X + 1 + (2 * X - Left), Row));
        EXPECT_FALSE(Black(2 * X + 2 + (2 * X - Left), Row));
        const double Ideal = 2 * X + 1 - (1 + 8.0 * Row / (Strip.height() - 1));
        EXPECT_LE(std::abs(Left - Ideal), 1.0);
        OddEdges += Left % 2;
    }
    EXPECT_GT(OddEdges, 0);
    // The apex is the two device pixels of column X, the base the 18 of columns X - 4
    // to X + 4, the inside white.
    EXPECT_TRUE(Black(2 * X, 0) && Black(2 * X + 1, 0));
    EXPECT_FALSE(Black(2 * X - 1, 0) || Black(2 * X + 2, 0));
    EXPECT_TRUE(Black(2 * X - 8, 21) && Black(2 * X + 9, 21));
    EXPECT_FALSE(Black(2 * X - 9, 21) || Black(2 * X + 10, 21));
    EXPECT_EQ(Strip.pixelColor(2 * X, 15), QColor(Qt::white));

    // Hit areas in layout pixels: 3 beside the centre selects, 4 does not.
    for (const auto& [At, Selected] : {std::pair{X + 4, -1}, {X - 4, -1}, {X + 3, 1}}) {
        SCOPED_TRACE(At);
        Form2->ListBox1Click(nullptr);
        QTest::mousePress(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(At, 5));
        QTest::mouseRelease(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(At, 5));
        EXPECT_EQ(SelectedStop, Selected);
    }
    // The selected marker, black inside, in device pixels too.
    const QImage Selected = Form2->PaintBox2->grab().toImage();
    EXPECT_EQ(Selected.pixelColor(2 * X, 15), QColor(Qt::black));
    EXPECT_EQ(Selected.pixelColor(2 * X - 9, 21), Strip.pixelColor(2 * X - 9, 21));
    Form2->hide();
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
