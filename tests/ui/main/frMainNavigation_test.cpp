#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "engine/formulas/formulaCatalogue.h"
#include "platform/numbers.h"
#include "tests/support/fixture.h"
#include "tests/support/paintBoxMouse.h"
#include "tests/support/pictures.h"
#include "tests/support/slowRender.h"
#include "tests/support/viewTexts.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

const TTexts ZoomedIn = {"-1.17695473251029", "-0.353909465020576", "-1.54022988505747",
                         "-0.620689655172414"};
const TTexts ZoomedOut = {"-6", "13.44", "-4", "13.4"};
const std::string AbcError = "'abc' is not a valid floating point value.";

std::vector<long double> ViewValues() {
    std::vector<long double> Values;
    for (const std::string& Text : ViewTexts())
        Values.push_back(StrToFloat(Text));
    return Values;
}

// What the paint box draws now, rubber band included.
QImage PaintBoxShot() {
    QImage Shot(Form1->PaintBox1->size(), QImage::Format_RGB32);
    Shot.fill(Qt::gray);
    Form1->PaintBox1->render(&Shot, QPoint(), QRegion(), QWidget::RenderFlags());
    return Shot;
}

// The shot expected when the outline of columns L..R-1 and rows T..B-1 is inverted.
QImage WithOutline(QImage Shot, int L, int T, int R, int B) {
    for (int Y = std::max(T, 0); Y < std::min(B, Shot.height()); ++Y)
        for (int X = std::max(L, 0); X < std::min(R, Shot.width()); ++X)
            if (X == L || X == R - 1 || Y == T || Y == B - 1)
                Shot.setPixel(X, Y, ~Shot.pixel(X, Y) | 0xFF000000u);
    return Shot;
}

class NavigationTest : public UiTest {
  protected:
    static void Gesture(Qt::MouseButton Button, QPoint From, QPoint To,
                        Qt::KeyboardModifiers MoveShift = {}, Qt::KeyboardModifiers UpShift = {}) {
        Press(Button, From);
        Move(To, MoveShift);
        Release(Button, To, UpShift);
    }

    static void StopRender() {
        Form1->SpeedButton2Click(nullptr);
        ASSERT_TRUE(WaitForRenderEnd());
    }

    std::string Errors() const { return ErrorBoxes.join(QLatin1Char('|')).toStdString(); }
};

struct ButtonCase {
    const char* Name;
    void (TForm1::*Handler)(QObject*);
    QToolButton* TForm1::*Button;
    TTexts Expected;
};

const std::vector<ButtonCase> ButtonCases = {
    {"left", &TForm1::SpeedButton3Click, &TForm1::SpeedButton3, {"-1.2", "2.8", "-2", "2"}},
    {"right", &TForm1::SpeedButton4Click, &TForm1::SpeedButton4, {"-2.8", "1.2", "-2", "2"}},
    {"up", &TForm1::SpeedButton5Click, &TForm1::SpeedButton5, {"-2", "2", "-1.2", "2.8"}},
    {"down", &TForm1::SpeedButton6Click, &TForm1::SpeedButton6, {"-2", "2", "-2.8", "1.2"}},
    {"zoom in",
     &TForm1::SpeedButton7Click,
     &TForm1::SpeedButton7,
     {"-1.66666666666667", "1.66666666666667", "-1.66666666666667", "1.66666666666667"}},
    {"zoom out", &TForm1::SpeedButton8Click, &TForm1::SpeedButton8, {"-2.4", "2.4", "-2.4", "2.4"}},
};

TEST_F(NavigationTest, SpeedButtonsPanAndZoomTheView) {
    for (const ButtonCase& Case : ButtonCases) {
        SCOPED_TRACE(Case.Name);
        SetView(DefaultView);
        (Form1->*Case.Handler)(nullptr);
        EXPECT_EQ(ViewTexts(), Case.Expected);
        EXPECT_FALSE(Form1->Rendering());
    }
    EXPECT_EQ(Errors(), "");
}

// The keyboard at the moment of the click decides, not the click's own modifiers.
TEST_F(NavigationTest, SpeedButtonRendersOnlyWithShiftDown) {
    ShowMainWindowAndWait();
    struct ShiftCase {
        Qt::KeyboardModifiers Keyboard;
        Qt::KeyboardModifiers Click;
        bool Renders;
    };
    const std::vector<ShiftCase> ShiftCases = {
        {Qt::ShiftModifier, Qt::NoModifier, true},
        {Qt::ShiftModifier | Qt::ControlModifier, Qt::NoModifier, true},
        {Qt::NoModifier, Qt::ShiftModifier, false},
        {Qt::ControlModifier, Qt::NoModifier, false},
    };
    for (const ButtonCase& Case : ButtonCases) {
        for (const ShiftCase& Shift : ShiftCases) {
            SCOPED_TRACE(std::string(Case.Name) + (Shift.Renders ? " rendering" : " quiet"));
            SetView(DefaultView);
            KeyboardState = Shift.Keyboard;
            QTest::mouseClick(Form1->*Case.Button, Qt::LeftButton, Shift.Click);
            EXPECT_EQ(ViewTexts(), Case.Expected);
            EXPECT_EQ(Form1->Rendering(), Shift.Renders);
            ASSERT_TRUE(WaitForRenderEnd());
        }
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(NavigationTest, SpeedButtonDuringARenderOnlyRewritesTheView) {
    ShowMainWindowAndWait();
    StartSlowRender();
    TFrBuilder* Running = Builder;
    KeyboardState = Qt::ShiftModifier;
    Form1->SpeedButton4->click();
    // The slow render's view, a fifth of its width further left.
    EXPECT_EQ(ViewTexts(), TTexts({"0.2499999986", "0.2500000006", "-0.000000001", "0.000000001"}));
    EXPECT_EQ(Builder, Running);
    StopRender();
    EXPECT_EQ(Errors(), "");
}

TEST_F(NavigationTest, ZoomButtonsInThenOutRestoreTheView) {
    const std::vector<TTexts> Views = {DefaultView,
                                       {"-0.75", "0.25", "0.1", "0.3"},
                                       {"1E-5", "3E-5", "-1.5", "-1.49"},
                                       {"-1.76877", "-1.76875", "0.00171", "0.00173"}};
    for (const TTexts& View : Views) {
        SCOPED_TRACE(View[0]);
        SetView(View);
        Form1->SpeedButton7Click(nullptr);
        EXPECT_NE(ViewTexts(), View);
        Form1->SpeedButton8Click(nullptr);
        EXPECT_EQ(ViewTexts(), View);
    }
}

struct RectangleCase {
    const char* Name;
    QPoint From;
    QPoint To;
    Qt::KeyboardModifiers UpShift;
    TTexts Expected;
};

TEST_F(NavigationTest, RectangleZoomsInOrWithCtrlOut) {
    ShowMainWindowAndWait();
    const QPoint TopLeft(100, 50), BottomRight(200, 150);
    const std::vector<RectangleCase> Cases = {
        {"in", TopLeft, BottomRight, Qt::NoModifier, ZoomedIn},
        {"in, drawn backwards", BottomRight, TopLeft, Qt::NoModifier, ZoomedIn},
        {"in, drawn from the bottom-left", {100, 150}, {200, 50}, Qt::NoModifier, ZoomedIn},
        {"out", TopLeft, BottomRight, Qt::ControlModifier, ZoomedOut},
        {"out, drawn backwards", BottomRight, TopLeft, Qt::ControlModifier, ZoomedOut},
        {"out with Shift too", TopLeft, BottomRight, Qt::ControlModifier | Qt::ShiftModifier,
         ZoomedOut},
    };
    const QRgb White = qRgb(255, 255, 255);
    for (const RectangleCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetView(DefaultView);
        ImageBitmap = PatternImage(486, 435);
        Gesture(Qt::LeftButton, Case.From, Case.To, {}, Case.UpShift);
        EXPECT_EQ(ViewTexts(), Case.Expected);
        EXPECT_TRUE(Form1->Rendering());
        EXPECT_EQ(DragOffset, QPoint(0, 0));
        // The stretched preview stands in for the new picture while it renders.
        ASSERT_EQ(ImageBitmap.size(), QSize(486, 435));
        if (Case.UpShift & Qt::ControlModifier) {
            EXPECT_EQ(ImageBitmap.pixel(99, 49), White);
            EXPECT_EQ(ImageBitmap.pixel(200, 150), White);
            // Within one source step (4.86 pixels) of the old picture's corners.
            const QPoint First = PatternPlace(ImageBitmap.pixel(100, 50));
            const QPoint Last = PatternPlace(ImageBitmap.pixel(199, 149));
            EXPECT_LE(First.x(), 4);
            EXPECT_LE(First.y(), 4);
            EXPECT_GE(Last.x(), 481);
            EXPECT_GE(Last.y(), 430);
        } else {
            EXPECT_EQ(PatternPlace(ImageBitmap.pixel(0, 0)), QPoint(100, 50));
            EXPECT_EQ(PatternPlace(ImageBitmap.pixel(485, 434)), QPoint(199, 149));
        }
        ASSERT_TRUE(WaitForRenderEnd());
    }
    EXPECT_EQ(Errors(), "");
}

// The same rectangle with Ctrl undoes the zoom, up to the 15 digits of the texts.
TEST_F(NavigationTest, RectangleZoomInThenOutRestoresTheView) {
    ShowMainWindowAndWait();
    Gesture(Qt::LeftButton, {100, 50}, {200, 150});
    EXPECT_EQ(ViewTexts(), ZoomedIn);
    ASSERT_TRUE(WaitForRenderEnd());
    Gesture(Qt::LeftButton, {100, 50}, {200, 150}, {}, Qt::ControlModifier);
    ASSERT_TRUE(WaitForRenderEnd());
    const std::vector<long double> Back = ViewValues();
    const double Expected[] = {-2, 2, -2, 2};
    for (int I = 0; I < 4; ++I)
        EXPECT_NEAR(static_cast<double>(Back[I]), Expected[I], 1e-13);
    EXPECT_EQ(Errors(), "");
}

TEST_F(NavigationTest, RightDragMovesTheViewWithThePointer) {
    ShowMainWindowAndWait();
    Press(Qt::RightButton, {100, 100});
    EXPECT_EQ(ViewTexts(), DefaultView);
    Move({110, 120});
    EXPECT_EQ(ViewTexts(), TTexts({"-2.08230452674897", "1.91769547325103", "-2.18390804597701",
                                   "1.81609195402299"}));
    EXPECT_EQ(DragOffset, QPoint(10, 20));
    EXPECT_FALSE(Form1->Rendering());
    // The picture is drawn displaced by the offset.
    const QImage Shot = PaintBoxShot();
    EXPECT_EQ(Shot.pixel(110, 120), ImageBitmap.pixel(100, 100));
    // Moves are relative to the last one: back to the start restores the view.
    Move({100, 100});
    EXPECT_EQ(ViewTexts(), DefaultView);
    EXPECT_EQ(DragOffset, QPoint(0, 0));
    Move({110, 120});
    Release(Qt::RightButton, {300, 300});
    EXPECT_TRUE(Form1->Rendering());
    EXPECT_EQ(DragOffset, QPoint(0, 0));
    EXPECT_EQ(ViewTexts()[0], "-2.08230452674897");
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(Errors(), "");
}

TEST_F(NavigationTest, RightClickWithoutMovingRendersTheSameView) {
    ShowMainWindowAndWait();
    Press(Qt::RightButton, {100, 100});
    Release(Qt::RightButton, {100, 100});
    EXPECT_TRUE(Form1->Rendering());
    EXPECT_EQ(ViewTexts(), DefaultView);
    ASSERT_TRUE(WaitForRenderEnd());
}

// The band outlines the columns L..R-1 and rows T..B-1, inverted, as it follows the
// pointer; with Shift its height keeps the picture's proportions.
TEST_F(NavigationTest, RubberBandIsAnInvertedOutline) {
    ShowMainWindowAndWait();
    const QImage Plain = PaintBoxShot();
    struct BandCase {
        const char* Name;
        QPoint To;
        Qt::KeyboardModifiers Shift;
        QRect Outline; // L, T, R, B
    };
    const std::vector<BandCase> Cases = {
        {"down and right", {200, 150}, Qt::NoModifier, QRect(QPoint(100, 50), QPoint(200, 150))},
        {"up and left", {60, 20}, Qt::NoModifier, QRect(QPoint(60, 20), QPoint(100, 50))},
        {"proportional", {200, 7}, Qt::ShiftModifier, QRect(QPoint(100, 50), QPoint(200, 140))},
        {"proportional, leftward",
         {40, 300},
         Qt::ShiftModifier,
         QRect(QPoint(40, -4), QPoint(100, 50))},
        {"one pixel", {101, 51}, Qt::NoModifier, QRect(QPoint(100, 50), QPoint(101, 51))},
        {"one pixel thin", {180, 51}, Qt::NoModifier, QRect(QPoint(100, 50), QPoint(180, 51))},
        {"no width", {100, 150}, Qt::NoModifier, QRect(QPoint(100, 50), QPoint(100, 150))},
    };
    for (const BandCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Press(Qt::LeftButton, {100, 50});
        EXPECT_EQ(PaintBoxShot(), Plain);
        Move({300, 300});
        Move(Case.To, Case.Shift);
        const QRect& O = Case.Outline;
        EXPECT_EQ(PaintBoxShot(), WithOutline(Plain, O.left(), O.top(), O.right(), O.bottom()));
    }
    EXPECT_EQ(ViewTexts(), DefaultView);
    // After the release the preview replaces the band.
    Release(Qt::LeftButton, {0, 0});
    const QImage Preview = ImageBitmap;
    EXPECT_EQ(PaintBoxShot(), Preview);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(Errors(), "");
}

TEST_F(NavigationTest, ShiftKeepsThePictureProportions) {
    ShowMainWindowAndWait();
    struct ProportionCase {
        QSize Picture;
        int ToX;
        std::string ExpectedYMin;
        std::string ExpectedYMax;
    };
    const std::vector<ProportionCase> Cases = {
        {{486, 435}, 200, "-1.54022988505747", "-0.71264367816092"}, // corner at y = 140
        {{486, 435}, 40, "-2.0367816091954", "-1.54022988505747"},   // corner at y = -4
        {{400, 200}, 105, "-1", "-0.96"},                            // 2.5 rounds to 2
        {{400, 200}, 103, "-1", "-0.96"},                            // 1.5 rounds to 2
        {{400, 200}, 107, "-1", "-0.92"},                            // 3.5 rounds to 4
        {{400, 200}, 95, "-1.04", "-1"},                             // -2.5 rounds to -2
        {{400, 200}, 101, "-1", "-1"},                               // 0.5 rounds to 0
    };
    for (const ProportionCase& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Picture.width()) + " to " + std::to_string(Case.ToX));
        SetView(DefaultView);
        ImageBitmap = QImage(Case.Picture, QImage::Format_RGB32);
        ImageBitmap.fill(Qt::black);
        Gesture(Qt::LeftButton, {100, 50}, {Case.ToX, 400}, Qt::ShiftModifier, Qt::NoModifier);
        EXPECT_EQ(ViewTexts()[2], Case.ExpectedYMin);
        EXPECT_EQ(ViewTexts()[3], Case.ExpectedYMax);
        ASSERT_TRUE(WaitForRenderEnd());
    }
    EXPECT_EQ(Errors(), "");
}

// A press while a render runs disarms the whole gesture, even if the render ends
// before its release.
TEST_F(NavigationTest, GesturesDuringARenderDoNothing) {
    ShowMainWindowAndWait();
    StartSlowRender();
    const TTexts View = ViewTexts();
    const qint64 Picture = ImageBitmap.cacheKey();
    TFrBuilder* Running = Builder;
    struct DuringCase {
        const char* Name;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers MoveShift;
        Qt::KeyboardModifiers UpShift;
    };
    const std::vector<DuringCase> Cases = {
        {"drag", Qt::RightButton, Qt::NoModifier, Qt::NoModifier},
        {"zoom in", Qt::LeftButton, Qt::NoModifier, Qt::NoModifier},
        {"zoom out", Qt::LeftButton, Qt::NoModifier, Qt::ControlModifier},
        {"proportional zoom", Qt::MiddleButton, Qt::ShiftModifier, Qt::NoModifier},
    };
    const QImage Plain = PaintBoxShot();
    for (const DuringCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Press(Case.Button, {100, 50});
        Move({210, 170}, Case.MoveShift);
        EXPECT_EQ(PaintBoxShot(), Plain);
        Release(Case.Button, {210, 170}, Case.UpShift);
        EXPECT_EQ(ViewTexts(), View);
        EXPECT_EQ(ImageBitmap.cacheKey(), Picture);
        EXPECT_EQ(DragOffset, QPoint(0, 0));
        EXPECT_EQ(Builder, Running);
    }
    Press(Qt::RightButton, {100, 50});
    StopRender();
    const qint64 Stopped = ImageBitmap.cacheKey();
    Move({120, 60});
    Release(Qt::RightButton, {120, 60});
    EXPECT_EQ(ViewTexts(), View);
    EXPECT_EQ(ImageBitmap.cacheKey(), Stopped);
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_EQ(Errors(), "");
}

struct UnreadableCase {
    const char* Name;
    int BadEdit;
    std::function<void()> Step;
    bool Fails;
};

// Every step reads all it needs before it writes: an unreadable bound shows the error
// and leaves everything as it was.
TEST_F(NavigationTest, UnreadableBoundChangesNothing) {
    ShowMainWindowAndWait();
    auto Click = [](QToolButton* TForm1::*Button) { return [=] { (Form1->*Button)->click(); }; };
    const std::vector<UnreadableCase> Cases = {
        {"left, XMax", 1, Click(&TForm1::SpeedButton3), true},
        {"down, YMax", 3, Click(&TForm1::SpeedButton6), true},
        {"zoom in, YMax", 3, Click(&TForm1::SpeedButton7), true},
        {"zoom out, XMin", 0, Click(&TForm1::SpeedButton8), true},
        {"up, XMin: not read", 0, Click(&TForm1::SpeedButton5), false},
        {"drag, YMax", 3,
         [] {
             Press(Qt::RightButton, {100, 100});
             Move({110, 120});
         },
         true},
        {"zoom release, YMax", 3,
         [] {
             Gesture(Qt::LeftButton, {100, 50}, {200, 150});
         },
         true},
        {"zoom-out release, YMax", 3,
         [] {
             Gesture(Qt::LeftButton, {100, 50}, {200, 150}, {}, Qt::ControlModifier);
         },
         true},
    };
    for (const UnreadableCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ErrorBoxes.clear();
        SetView(DefaultView);
        ViewEdit(Case.BadEdit)->setText(QStringLiteral("abc"));
        const TTexts Before = ViewTexts();
        const qint64 Picture = ImageBitmap.cacheKey();
        Case.Step();
        EXPECT_EQ(DragOffset, QPoint(0, 0));
        EXPECT_EQ(ImageBitmap.cacheKey(), Picture);
        EXPECT_FALSE(Form1->Rendering());
        if (Case.Fails) {
            EXPECT_EQ(Errors(), AbcError);
            EXPECT_EQ(ViewTexts(), Before);
        } else {
            EXPECT_EQ(Errors(), "");
            EXPECT_EQ(ViewTexts(), TTexts({"abc", "2", "-1.2", "2.8"}));
        }
        // End a drag left armed, with readable bounds.
        SetView(DefaultView);
        Release(Qt::RightButton, {0, 0});
        ASSERT_TRUE(WaitForRenderEnd());
    }
}

// A Ctrl release on a rectangle without width or height divides by zero; without Ctrl
// the view collapses to the point of the pixel and renders.
TEST_F(NavigationTest, EmptyRectangleCollapsesOrFailsWithCtrl) {
    ShowMainWindowAndWait();
    struct EmptyCase {
        const char* Name;
        TTexts View;
        QPoint To;
        std::string Error;
    };
    const std::string ByZero = "Floating point division by zero.";
    const std::string Invalid = "Invalid floating point operation.";
    const std::vector<EmptyCase> Cases = {
        {"click", DefaultView, {100, 50}, ByZero},
        {"no height", DefaultView, {200, 50}, ByZero},
        {"no width", DefaultView, {100, 150}, ByZero},
        {"click on a view without width", {"1", "1", "-2", "2"}, {100, 50}, Invalid},
        {"no height in a view without height", {"-2", "2", "1", "1"}, {200, 50}, Invalid},
        {"click on a view without height", {"-2", "2", "1", "1"}, {100, 50}, ByZero},
    };
    for (const EmptyCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ErrorBoxes.clear();
        SetView(Case.View);
        const qint64 Picture = ImageBitmap.cacheKey();
        Gesture(Qt::LeftButton, {100, 50}, Case.To, {}, Qt::ControlModifier);
        EXPECT_EQ(Errors(), Case.Error);
        EXPECT_EQ(ViewTexts(), Case.View);
        EXPECT_EQ(ImageBitmap.cacheKey(), Picture);
        EXPECT_FALSE(Form1->Rendering());
    }
    ErrorBoxes.clear();
    SetView(DefaultView);
    Gesture(Qt::LeftButton, {100, 50}, {100, 50});
    EXPECT_EQ(ViewTexts(), TTexts({"-1.17695473251029", "-1.17695473251029", "-1.54022988505747",
                                   "-1.54022988505747"}));
    EXPECT_TRUE(Form1->Rendering());
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(Errors(), "");
}

TEST_F(NavigationTest, CommaSeparatorIsReadAndWritten) {
    ShowMainWindowAndWait();
    SetDecimalSeparator(",");
    Gesture(Qt::LeftButton, {100, 50}, {200, 150});
    EXPECT_EQ(ViewTexts(), TTexts({"-1,17695473251029", "-0,353909465020576", "-1,54022988505747",
                                   "-0,620689655172414"}));
    ASSERT_TRUE(WaitForRenderEnd());
    SetView({"-2,5", "1,5", "-2", "2"});
    Form1->SpeedButton3Click(nullptr);
    EXPECT_EQ(ViewTexts(), TTexts({"-1,7", "2,3", "-2", "2"}));
    EXPECT_EQ(Errors(), "");
}

// Real pointer events through the paint box, as a person makes them.
TEST_F(NavigationTest, MouseEventsDriveTheGestures) {
    ShowMainWindowAndWait();
    TPaintBox* Box = Form1->PaintBox1;
    QTest::mousePress(Box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseMove(Box, QPoint(200, 150));
    QTest::mouseRelease(Box, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(ViewTexts(), ZoomedIn);
    ASSERT_TRUE(WaitForRenderEnd());

    SetView(DefaultView);
    QTest::mousePress(Box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseMove(Box, QPoint(200, 150));
    QTest::mouseRelease(Box, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 150));
    EXPECT_EQ(ViewTexts(), ZoomedOut);
    ASSERT_TRUE(WaitForRenderEnd());

    SetView(DefaultView);
    QTest::mousePress(Box, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(Box, QPoint(110, 120));
    EXPECT_EQ(DragOffset, QPoint(10, 20));
    QTest::mouseRelease(Box, Qt::RightButton, Qt::NoModifier, QPoint(110, 120));
    EXPECT_EQ(ViewTexts()[0], "-2.08230452674897");
    EXPECT_TRUE(Form1->Rendering());
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(Errors(), "");
}

// The menu's radio items switch the mode, but a press decides each gesture's kind.
TEST_F(NavigationTest, PopupMenuItemsDoNotDecideTheGesture) {
    ShowMainWindowAndWait();
    ASSERT_NE(Form1->PopupMenu1, nullptr);
    EXPECT_EQ(Form1->PopupMenu1->objectName(), "PopupMenu1");
    EXPECT_EQ(Form1->Drag1->text(), "Drag");
    EXPECT_EQ(Form1->Zoom1->text(), "Zoom");
    EXPECT_TRUE(Form1->Drag1->isChecked());
    EXPECT_FALSE(Form1->Zoom1->isChecked());
    ASSERT_NE(Form1->Drag1->actionGroup(), nullptr);
    EXPECT_EQ(Form1->Drag1->actionGroup(), Form1->Zoom1->actionGroup());

    Form1->Zoom1->trigger();
    EXPECT_TRUE(Form1->Zoom1->isChecked());
    EXPECT_FALSE(Form1->Drag1->isChecked());
    Press(Qt::RightButton, {100, 100});
    Move({110, 120});
    EXPECT_EQ(DragOffset, QPoint(10, 20));
    Release(Qt::RightButton, {110, 120});
    ASSERT_TRUE(WaitForRenderEnd());

    Form1->Drag1->trigger();
    EXPECT_TRUE(Form1->Drag1->isChecked());
    EXPECT_FALSE(Form1->Zoom1->isChecked());
    SetView(DefaultView);
    Gesture(Qt::LeftButton, {100, 50}, {200, 150});
    EXPECT_EQ(ViewTexts(), ZoomedIn);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_FALSE(Form1->PopupMenu1->isVisible());
}

TEST_F(NavigationTest, FormulaPresetsLoadTheConstant) {
    const std::vector<std::vector<std::string>> Presets = {
        {"0", "0"},     {"0", "0"},      {"0", "0"},     {"0", "0"}, {"0.2", "0.6"},
        {"0.4", "0.7"}, {"0.6", "0.55"}, {"0.8", "0.6"}, {"0", "0"}, {"0", "0"},
        {"0.9", "0.9"}, {"0.9", "0.9"},  {"1", "0.6"},   {"7", "8"}};
    ASSERT_EQ(Presets.size(), FormulaCount);
    const TTexts View = {"-0.5", "0.5", "-0.25", "0.25"};
    for (int Index = -1; Index < static_cast<int>(FormulaCount); ++Index) {
        SCOPED_TRACE(Index);
        SetView(View);
        Form1->Edit9->setText(QStringLiteral("123"));
        Form1->Edit7->setText(QStringLiteral("7"));
        Form1->Edit8->setText(QStringLiteral("8"));
        {
            const QSignalBlocker Quiet(Form1->ComboBox2);
            Form1->ComboBox2->setCurrentIndex(Index);
        }
        Form1->ComboBox2Change(Form1->ComboBox2);
        const std::vector<std::string> Expected =
            Index < 0 ? std::vector<std::string>{"7", "8"} : Presets[Index];
        EXPECT_EQ(Form1->Edit7->text().toStdString(), Expected[0]);
        EXPECT_EQ(Form1->Edit8->text().toStdString(), Expected[1]);
        EXPECT_EQ(ViewTexts(), View);
        EXPECT_EQ(Form1->Edit9->text(), "123");
        EXPECT_FALSE(Form1->Rendering());
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(NavigationTest, PickingAFormulaRunsThePreset) {
    Form1->ComboBox2->setCurrentIndex(3);
    Form1->Edit7->setText(QStringLiteral("5"));
    QTest::keyClick(Form1->ComboBox2, Qt::Key_Down);
    EXPECT_EQ(Form1->ComboBox2->currentIndex(), 4);
    EXPECT_EQ(Form1->Edit7->text(), "0.2");
    EXPECT_EQ(Form1->Edit8->text(), "0.6");

    Form1->ComboBox2->setCurrentIndex(7);
    EXPECT_EQ(Form1->Edit7->text(), "0.8");
    Form1->ComboBox2->setCurrentIndex(13);
    EXPECT_EQ(Form1->Edit7->text(), "0.8");
    EXPECT_EQ(Form1->Edit8->text(), "0.6");

    // A constant typed by hand stays until another formula is picked.
    Form1->Edit7->setText(QStringLiteral("0.3"));
    Form1->ComboBox2->setCurrentIndex(13);
    EXPECT_EQ(Form1->Edit7->text(), "0.3");
    Form1->ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(Form1->Edit7->text(), "0");
    EXPECT_FALSE(Form1->Rendering());

    SetDecimalSeparator(",");
    Form1->ComboBox2->setCurrentIndex(6);
    EXPECT_EQ(Form1->Edit7->text(), "0,6");
    EXPECT_EQ(Form1->Edit8->text(), "0,55");
    EXPECT_EQ(Errors(), "");
}

} // namespace
