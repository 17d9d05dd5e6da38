#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <string>

#include "tests/support/fixture.h"
#include "tests/support/slowRender.h"
#include "tests/support/viewTexts.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

class HistoryTest : public UiTest {
  protected:
    static void RenderView(const TTexts& View) {
        SetView(View);
        Form1->SpeedButton1Click(nullptr);
        ASSERT_TRUE(WaitForQuiet());
    }
    // Back or Forward, then the render of the view it wrote.
    static void Go(void (TForm1::*Way)(QObject*)) {
        (Form1->*Way)(nullptr);
        ASSERT_TRUE(WaitForQuiet());
    }
    std::string Errors() const { return ErrorBoxes.join(QLatin1Char('|')).toStdString(); }
};

// The texts come back exactly as they were typed, not reformatted.
TEST_F(HistoryTest, BackAndForwardRestoreTheExactTexts) {
    ShowMainWindowAndWait();
    const TTexts Second = {"-1.50", " 0.5", "-1.0E0", "1"};
    const TTexts Third = {"-0.75", "0.25", "0.1", "0.3"};
    Form1->Edit9->setText(QStringLiteral("20"));
    RenderView(Second);
    RenderView(Third);
    ASSERT_EQ(Form1->History().Count(), 3u);

    Go(&TForm1::ViewBack);
    EXPECT_EQ(ViewTexts(), Second);
    Go(&TForm1::ViewBack);
    EXPECT_EQ(ViewTexts(), DefaultView);
    // At the oldest view Back does nothing, and renders nothing.
    Form1->ViewBack(nullptr);
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_EQ(ViewTexts(), DefaultView);

    Go(&TForm1::ViewForward);
    EXPECT_EQ(ViewTexts(), Second);
    Go(&TForm1::ViewForward);
    EXPECT_EQ(ViewTexts(), Third);
    Form1->ViewForward(nullptr);
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_EQ(Form1->History().Count(), 3u);
    EXPECT_EQ(Errors(), "");
}

TEST_F(HistoryTest, NewViewAfterBackDropsTheViewsAhead) {
    ShowMainWindowAndWait();
    Form1->Edit9->setText(QStringLiteral("20"));
    const TTexts First = {"-1", "1", "-1", "1"};
    RenderView(First);
    RenderView({"-0.5", "0.5", "-0.5", "0.5"});
    Go(&TForm1::ViewBack);
    EXPECT_EQ(ViewTexts(), First);
    // A pan rendered with Shift is a new view.
    KeyboardState = Qt::ShiftModifier;
    Form1->SpeedButton3Click(nullptr);
    ASSERT_TRUE(WaitForQuiet());
    const TTexts Panned = ViewTexts();
    EXPECT_EQ(Form1->History().Count(), 3u);
    Form1->ViewForward(nullptr);
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_EQ(ViewTexts(), Panned);
    Go(&TForm1::ViewBack);
    EXPECT_EQ(ViewTexts(), First);
    Go(&TForm1::ViewBack);
    EXPECT_EQ(ViewTexts(), DefaultView);
    EXPECT_EQ(Errors(), "");
}

// A click without moving collapses the view to a point; Back brings back the view and
// its picture.
TEST_F(HistoryTest, BackRecoversACollapsedView) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    Form1->PaintBox1->OnMouseDown(Qt::LeftButton, {}, 100, 50);
    Form1->PaintBox1->OnMouseUp(Qt::LeftButton, {}, 100, 50);
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(ViewTexts()[0], ViewTexts()[1]);
    // Nothing widens it.
    Form1->SpeedButton8Click(nullptr);
    EXPECT_EQ(ViewTexts()[0], ViewTexts()[1]);
    Go(&TForm1::ViewBack);
    EXPECT_EQ(ViewTexts(), DefaultView);
    EXPECT_EQ(ImageBitmap, Before);
    EXPECT_EQ(Errors(), "");
}

// Going back during a render stops it and renders the earlier view once it has ended.
TEST_F(HistoryTest, BackDuringARenderStopsItAndRendersTheEarlierView) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    Form1->Edit9->setText(QStringLiteral("100000"));
    SetView({"-0.3", "-0.1", "-0.1", "0.1"});
    Form1->SpeedButton1Click(nullptr);
    ASSERT_TRUE(Form1->Rendering());
    Form1->ViewBack(nullptr);
    EXPECT_EQ(ViewTexts(), DefaultView);
    EXPECT_TRUE(Form1->RenderQueued());
    Form1->Edit9->setText(QStringLiteral("100"));
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_EQ(ImageBitmap, Before);
    EXPECT_EQ(Form1->History().Count(), 2u);
    EXPECT_EQ(Form1->History().Position(), 0u);
    EXPECT_EQ(Errors(), "");
}

// A Start that cannot read its boxes creates no render and records nothing.
TEST_F(HistoryTest, FailedStartRecordsNothing) {
    ShowMainWindowAndWait();
    SetView({"-1", "abc", "-1", "1"});
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Errors(), "'abc' is not a valid floating point value.");
    EXPECT_EQ(Form1->History().Count(), 1u);
}

} // namespace
