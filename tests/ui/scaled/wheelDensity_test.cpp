// The wheel on a screen of two device pixels per logical pixel: the pointer's position
// reaches the wheel step as a pixel of the picture, which is rendered at device size.
#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>

#include "platform/numbers.h"
#include "tests/support/fixture.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"
#include "view/viewNavigation.h"

namespace {

using WheelDensityTest = UiTest;

QString Coordinate(long double Value) {
    return QString::fromStdString(FormatCoordinate(Value));
}

TEST_F(WheelDensityTest, WheelPositionBecomesAPixelOfThePicture) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    const int W = Before.width(), H = Before.height();
    ASSERT_EQ(QSize(W, H), Form1->PaintBox1->size() * 2);
    // Logical (75.25, 50.75) is device (150.5, 101.5): halves to even give (150, 102).
    const QPointF At(75.25, 50.75);
    QWheelEvent Event(At, Form1->PaintBox1->mapToGlobal(At), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form1->PaintBox1, &Event);
    const TView View = WheelView({{-2, 2}, {-2, 2}}, W, H, 150, 102, true);
    EXPECT_EQ(Form1->Edit1->text(), Coordinate(View.X.Min));
    EXPECT_EQ(Form1->Edit2->text(), Coordinate(View.X.Max));
    EXPECT_EQ(Form1->Edit3->text(), Coordinate(View.Y.Min));
    EXPECT_EQ(Form1->Edit4->text(), Coordinate(View.Y.Max));
    // The preview is scaled about that pixel of the picture.
    ASSERT_EQ(ImageBitmap.size(), Before.size());
    EXPECT_EQ(ImageBitmap.pixel(150, 102), Before.pixel(150, 102));
    ASSERT_TRUE(WaitUntil([] { return !Form1->Rendering() && !Form1->RenderQueued(); }));
    EXPECT_EQ(ImageBitmap.size(), Before.size());
}

} // namespace
