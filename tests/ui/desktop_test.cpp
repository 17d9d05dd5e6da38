// The windows as a desktop user meets them: edit boxes that show the start of what the
// program writes, framed group boxes, the side column's page scroller, a wheel that
// changes no setting by accident, full colour strips and stop markers of full width.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "engine/rows/gradient.h"
#include "tests/support/fixture.h"
#include "tests/support/strips.h"
#include "ui/about/frAbout.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"
#include "ui/widgets/pageScroller.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/panel.h"

namespace {

using DesktopTest = UiTest;

// A rubber band from From to To on the main window's paint box, by real mouse events.
void RubberBand(QPoint From, QPoint To) {
    QTest::mousePress(Form1->PaintBox1, Qt::LeftButton, {}, From);
    QTest::mouseMove(Form1->PaintBox1, (From + To) / 2);
    QTest::mouseMove(Form1->PaintBox1, To);
    QTest::mouseRelease(Form1->PaintBox1, Qt::LeftButton, {}, To);
}

// A wheel turn of Notches (positive: away from the user) at the centre of Target.
bool Wheel(QWidget* Target, int Notches) {
    const QPointF At = QRectF(Target->rect()).center();
    QWheelEvent Event(At, Target->mapToGlobal(At), QPoint(), QPoint(0, 120 * Notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the window system: only such wheel events go on to the parents, and
    // sendEvent would mark it as the program's own.
    QSpontaneKeyEvent::setSpontaneous(&Event);
    QApplication::instance()->notify(Target, &Event);
    return Event.isAccepted();
}

QStyleOptionGroupBox GroupBoxOption(const QGroupBox* Box) {
    QStyleOptionGroupBox Option;
    Option.initFrom(Box);
    Option.text = Box->title();
    Option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return Option;
}

void ActivateMainWindow() {
    Form1->show();
    Form1->activateWindow();
    ASSERT_TRUE(UiTest::WaitUntilActive(Form1));
}

} // namespace

TEST_F(DesktopTest, ViewBoxesShowTheStartOfTheTextTheZoomWrote) {
    ShowMainWindowAndWait();
    RubberBand(QPoint(100, 50), QPoint(200, 150));
    ASSERT_TRUE(WaitForRenderEnd());
    ASSERT_EQ(Form1->Edit1->text(), "-1.17695473251029");
    for (QLineEdit* Edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4}) {
        SCOPED_TRACE(Edit->objectName().toStdString());
        Edit->clearFocus();
        // A box of the same size that was given the same text and shows its start.
        QLineEdit Reference(Edit->parentWidget());
        Reference.setGeometry(Edit->geometry());
        Reference.setText(Edit->text());
        Reference.setCursorPosition(0);
        EXPECT_EQ(Edit->grab().toImage(), Reference.grab().toImage());
    }
}

TEST_F(DesktopTest, EveryControlOfEveryGroupBoxLiesInsideItsFrame) {
    Form1->show();
    int Boxes = 0;
    for (QWidget* Window : std::initializer_list<QWidget*>{Form1, Form2, Form3}) {
        for (const QGroupBox* Box : Window->findChildren<QGroupBox*>()) {
            SCOPED_TRACE(Box->objectName().toStdString());
            ++Boxes;
            const QStyleOptionGroupBox Option = GroupBoxOption(Box);
            const QRect Frame = Box->style()->subControlRect(QStyle::CC_GroupBox, &Option,
                                                             QStyle::SC_GroupBoxFrame, Box);
            const QRect Caption = Box->style()->subControlRect(QStyle::CC_GroupBox, &Option,
                                                               QStyle::SC_GroupBoxLabel, Box);
            // The caption sits on the frame's top line, which runs through its middle.
            EXPECT_LE(std::abs(Frame.top() - Caption.center().y()), 1);
            EXPECT_TRUE(Box->rect().contains(Caption));
            // Inside the frame's two-pixel line, and clear of the caption.
            const QRect Inside = Frame.adjusted(2, 2, -2, -2);
            for (const QWidget* Child : Box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                SCOPED_TRACE(Child->objectName().toStdString());
                EXPECT_TRUE(Inside.contains(Child->geometry()))
                    << Child->geometry().y() << " in frame from " << Frame.y();
                EXPECT_FALSE(Caption.intersects(Child->geometry()));
            }
        }
    }
    EXPECT_EQ(Boxes, 5);
    ASSERT_TRUE(WaitForRenderEnd());
}

TEST_F(DesktopTest, PageScrollerArrowsAppearScrollAndDisappearWithTheWindowHeight) {
    ShowMainWindowAndWait();
    TPageScroller* Scroller = Form1->PageScroller1;
    auto ShowsWholeColumn = [&] {
        return Form1->Panel2->geometry() == QRect(0, 0, 171, 442) &&
               Scroller->UpButton->isHidden() && Scroller->DownButton->isHidden();
    };
    EXPECT_TRUE(ShowsWholeColumn());

    Form1->resize(667, 300);
    ASSERT_EQ(Scroller->height(), 295);
    EXPECT_TRUE(Scroller->UpButton->isHidden());
    ASSERT_TRUE(Scroller->DownButton->isVisible());
    EXPECT_EQ(Scroller->DownButton->geometry(), QRect(0, 283, 171, 12));
    // The group boxes keep their full width: no scroll bar takes any of it.
    EXPECT_EQ(Form1->Panel2->width(), 171);
    EXPECT_EQ(Form1->GroupBox2->width(), 166);

    QTest::mouseClick(Scroller->DownButton, Qt::LeftButton);
    EXPECT_EQ(Form1->Panel2->y(), -TPageScroller::Increment);
    EXPECT_TRUE(Scroller->UpButton->isVisible());
    EXPECT_EQ(Scroller->UpButton->geometry(), QRect(0, 0, 171, 12));

    // Held down, the arrow repeats until the column's end shows; then it goes.
    QTest::mousePress(Scroller->DownButton, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return Scroller->DownButton->isHidden(); }, 10000));
    QTest::mouseRelease(Scroller->DownButton, Qt::LeftButton);
    EXPECT_EQ(Form1->Panel2->y(), 295 - 442);
    EXPECT_EQ(Form1->Panel2->geometry().bottom(), 294); // the column's last row is the last shown

    QTest::mouseClick(Scroller->UpButton, Qt::LeftButton);
    EXPECT_EQ(Form1->Panel2->y(), 295 - 442 + TPageScroller::Increment);
    EXPECT_TRUE(Scroller->DownButton->isVisible());

    // A control that gets the focus by Tab is scrolled into view.
    Scroller->SetPosition(0);
    Form1->activateWindow();
    ASSERT_TRUE(UiTest::WaitUntilActive(Form1));
    Form1->Button1->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Scroller->rect().contains(
        QRect(Form1->Button1->mapTo(Scroller, QPoint(0, 0)), Form1->Button1->size())));

    // Tall enough again: the whole column, no arrows.
    Form1->resize(667, 447);
    EXPECT_TRUE(ShowsWholeColumn());
    // Nothing of the scroller takes the keyboard focus.
    for (const QWidget* W :
         {static_cast<QWidget*>(Scroller), static_cast<QWidget*>(Scroller->UpButton),
          static_cast<QWidget*>(Scroller->DownButton)})
        EXPECT_EQ(W->focusPolicy(), Qt::NoFocus);
}

TEST_F(DesktopTest, TheWheelOverUnfocusedComboBoxesScrollsTheColumnAndChangesNothing) {
    ActivateMainWindow();
    ASSERT_TRUE(WaitForRenderEnd());
    TPageScroller* Scroller = Form1->PageScroller1;
    struct Case {
        int WindowHeight;
        bool Scrolls;
    };
    for (const Case C : {Case{447, false}, Case{300, true}}) {
        SCOPED_TRACE(C.WindowHeight);
        Form1->resize(667, C.WindowHeight);
        for (QComboBox* Box : {Form1->ComboBox1, Form1->ComboBox2}) {
            SCOPED_TRACE(Box->objectName().toStdString());
            Scroller->SetPosition(Scroller->MaxPosition() / 2);
            const int Position = Scroller->Position();
            const int Index = Box->currentIndex();
            Wheel(Box, -1);
            Wheel(Box, -1);
            EXPECT_EQ(Box->currentIndex(), Index);
            EXPECT_FALSE(Box->hasFocus());
            EXPECT_EQ(Scroller->Position() > Position, C.Scrolls);
            Wheel(Box, 1);
            EXPECT_EQ(Box->currentIndex(), Index);
        }
    }
    EXPECT_EQ(Form1->ComboBox2->currentText(), "Mandelbrot (^2)");

    // A click gives a box the focus; then the wheel changes it.
    Form1->resize(667, 447);
    QTest::mouseClick(Form1->ComboBox2, Qt::LeftButton);
    Form1->ComboBox2->hidePopup();
    ASSERT_TRUE(Form1->ComboBox2->hasFocus());
    EXPECT_TRUE(Wheel(Form1->ComboBox2, -1));
    EXPECT_EQ(Form1->ComboBox2->currentText(), "Mandelbrot (^3)");
    // Its preset constant came with it, as with any change of the formula.
    EXPECT_EQ(Form1->Edit7->text(), "0");
}

TEST_F(DesktopTest, PickerDropDownShowsTheWholeStripUpToItsLastColumn) {
    ShowMainWindowAndWait();
    Form1->ComboBox1->showPopup();
    QAbstractItemView* View = Form1->ComboBox1->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(View->window()));
    // The last visible column shows the gradient's end: black for entry 0, white for 1.
    for (int Index = 0; Index < 2; ++Index)
        ExpectWholeStrip(View, Index, Gradients[static_cast<std::size_t>(Index)], 9);
    EXPECT_EQ(GradColor(Gradients[0], 1.0L), 0x000000u);
    Form1->ComboBox1->hidePopup();
    ASSERT_TRUE(WaitForRenderEnd());
}

TEST_F(DesktopTest, StopMarkersHaveANinePixelBase) {
    EditorGradients = {CopyGrad(BuiltInGradients()[1])}; // stops at 0 and 1
    Form2->ListBox1->addItem(QString());
    Form2->ListBox1->setCurrentRow(0);
    Form2->ListBox1Click(nullptr);
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    const QImage Strip = Form2->PaintBox2->grab().toImage();
    const int Bottom = Form2->PaintBox2->height() - 1;
    auto Black = [&](int X, int Y) { return Strip.pixelColor(X, Y) == QColor(Qt::black); };
    for (long double Position : {0.0L, 1.0L}) {
        const int X = Form2->StopToX(Position);
        SCOPED_TRACE(X);
        for (int Dx = -4; Dx <= 4; ++Dx)
            EXPECT_TRUE(Black(X + Dx, Bottom)) << Dx;
        if (X - 5 >= 0) {
            EXPECT_FALSE(Black(X - 5, Bottom));
        }
        EXPECT_FALSE(Black(X + 5, Bottom));
        // The apex is a single pixel; the inside is the marker's fill.
        EXPECT_TRUE(Black(X, 0));
        if (X - 1 >= 0) {
            EXPECT_FALSE(Black(X - 1, 0));
        }
        EXPECT_FALSE(Black(X + 1, 0));
        EXPECT_EQ(Strip.pixelColor(X, Bottom - 2), QColor(Qt::white));
        EXPECT_TRUE(Black(X - 3, Bottom - 2));
        EXPECT_TRUE(Black(X + 3, Bottom - 2));
    }
    Form2->hide();
}
