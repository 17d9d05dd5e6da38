#include <gtest/gtest.h>

#include <QImage>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "platform/fpu.h"
#include "tests/support/faultOf.h"
#include "tests/support/fixture.h"
#include "tests/support/paintBoxMouse.h"
#include "tests/support/pictures.h"
#include "tests/support/viewTexts.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"
#include "view/viewNavigation.h"

namespace {

const std::string ByZero = "Floating point division by zero.";
const std::string Invalid = "Invalid floating point operation.";
const std::string Overflow = "Floating point overflow.";

struct FirstFaultCase {
    const char* Name;
    TTexts View;
    QSize Picture;
    std::function<void()> Step;
    std::string Error;
};

using FirstFaultTest = UiTest;

// Each step is built so that a later operation faults differently from the first one
// (most often 0 * inf after a division by zero or an overflow); the message names the
// first, in the order the step computes: for the gestures both axes' pixel sizes and
// scales before any bound, for the zoom buttons both centres first, for the wheel the
// x axis before the y axis.
TEST_F(FirstFaultTest, MessageNamesTheFirstFault) {
    const QSize Box(486, 435), NoPicture(0, 0);
    auto Click = [](QToolButton* TForm1::*Button) { return [=] { (Form1->*Button)->click(); }; };
    const std::vector<FirstFaultCase> Cases = {
        {"zoom-out release where it was pressed: 2 / 0, then 0 * inf",
         {"-1.5", "0.5", "-1", "1"},
         Box,
         [] {
             Press(Qt::LeftButton, {0, 0});
             Release(Qt::LeftButton, {0, 0}, Qt::ControlModifier);
         },
         ByZero},
        {"zoom-out release: the y scale divides by zero before an x bound overflows",
         {"-1.1E4932", "0", "-2", "2"},
         Box,
         [] {
             Press(Qt::LeftButton, {10, 50});
             Move({11, 50});
             Release(Qt::LeftButton, {11, 50}, Qt::ControlModifier);
         },
         ByZero},
        {"zoom-in release on no picture: 4 / 0, then 0 * inf", DefaultView, NoPicture,
         [] {
             Press(Qt::LeftButton, {0, 0});
             Release(Qt::LeftButton, {0, 0});
         },
         ByZero},
        {"drag on no picture: 4 / 0, then 0 * inf", DefaultView, NoPicture,
         [] {
             Press(Qt::RightButton, {100, 100});
             Move({100, 120});
         },
         ByZero},
        {"drag on no picture: the x size divides by zero before the y size's 0 / 0",
         {"-2", "2", "1", "1"},
         NoPicture,
         [] {
             Press(Qt::RightButton, {100, 100});
             Move({105, 100});
         },
         ByZero},
        {"drag on no picture: 0 / 0 first, then 4 / 0",
         {"1", "1", "-2", "2"},
         NoPicture,
         [] {
             Press(Qt::RightButton, {100, 100});
             Move({105, 100});
         },
         Invalid},
        {"zoom in: the centre overflows, then inf - inf",
         {"1E4932", "1E4932", "-2", "2"},
         Box,
         Click(&TForm1::SpeedButton7),
         Overflow},
        {"zoom out: the centre overflows, then inf - inf",
         {"-2", "2", "-1E4932", "-1E4932"},
         Box,
         Click(&TForm1::SpeedButton8),
         Overflow},
        {"wheel: the width overflows, then 0 * inf",
         {"-1E4932", "1E4932", "-2", "2"},
         Box,
         [] { Form1->PaintBox1->OnMouseWheel({}, 120, 0, 200); },
         Overflow},
    };
    for (const FirstFaultCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ErrorBoxes.clear();
        SetView(Case.View);
        ImageBitmap = Case.Picture.isEmpty()
                          ? QImage()
                          : PlainPicture(Case.Picture.width(), Case.Picture.height());
        const qint64 Picture = ImageBitmap.cacheKey();
        Case.Step();
        EXPECT_EQ(ErrorBoxes.join(QLatin1Char('|')).toStdString(), Case.Error);
        EXPECT_EQ(ViewTexts(), Case.View);
        EXPECT_EQ(ImageBitmap.cacheKey(), Picture);
        EXPECT_FALSE(Form1->Rendering());
        // End a drag left armed, with readable bounds.
        SetView(DefaultView);
        Release(Qt::RightButton, {0, 0});
        ASSERT_TRUE(WaitForRenderEnd());
    }
}

// The wheel's arithmetic on a picture without size, where the handler never takes it.
TEST(WheelArithmetic, FirstFaultOnAPictureWithoutSize) {
    const TView View = {{-2, 2}, {-2, 2}};
    const TView NoWidth = {{1, 1}, {-2, 2}};
    EXPECT_EQ(FaultOf([&] { WheelView(View, 0, 0, 5, 5, true); }),
              "Floating point division by zero");
    EXPECT_EQ(FaultOf([&] { WheelView(NoWidth, 0, 0, 5, 5, false); }),
              "Invalid floating point operation");
    EXPECT_EQ(FaultOf([&] { WheelView(View, 486, 0, 5, 5, true); }),
              "Floating point division by zero");
    EXPECT_EQ(FaultOf([&] { WheelView(View, 486, 435, 5, 5, true); }), "no fault");
}

} // namespace
