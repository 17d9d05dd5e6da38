// Where the keyboard focus goes, by real focus events: straight from Start to Stop and
// back during a render, out of a view box that then shows the start of its number, and
// into a box whose text cannot be read after its error box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/activate.h"
#include "tests/support/fixture.h"
#include "tests/support/messageBoxWatch.h"
#include "tests/support/viewTexts.h"
#include "ui/common/guarded.h"
#include "ui/common/seams.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

using FocusTest = UiTest;

// The object names of the controls that receive the focus, in order.
class TFocusInLog : public QObject {
  public:
    TFocusInLog() { qApp->installEventFilter(this); }
    ~TFocusInLog() override { qApp->removeEventFilter(this); }
    std::vector<std::string> Names;

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::FocusIn && Watched->isWidgetType())
            Names.push_back(Watched->objectName().toStdString());
        return false;
    }
};

using TNames = std::vector<std::string>;

TEST_F(FocusTest, FocusGoesStraightFromStartToStopAndBack) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    struct TCase {
        const char* Name;
        // A render that lasts until it is stopped, or a short one that ends by itself.
        bool Slow;
        // What the user does once Start, focused, has started the render.
        std::function<void()> During;
    };
    const TCase Cases[] = {
        {"the render runs and ends", false, [] {}},
        {"Space on the focused Stop", true,
         [] { QTest::keyClick(Form1->SpeedButton2, Qt::Key_Space); }},
        {"Esc stops it", true, [] { QTest::keyClick(Form1->SpeedButton2, Qt::Key_Escape); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Form1->Edit9->setText(Case.Slow ? "100000" : "100");
        SetView(Case.Slow ? TTexts{"-0.3", "-0.1", "-0.1", "0.1"} : DefaultView);
        Form1->SpeedButton1->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Form1->SpeedButton1->hasFocus());
        Form1->Edit1->setCursorPosition(0);
        TFocusInLog Log;
        QTest::keyClick(Form1->SpeedButton1, Qt::Key_Space);
        ASSERT_TRUE(Form1->Rendering());
        EXPECT_TRUE(Form1->SpeedButton2->hasFocus());
        Case.During();
        ASSERT_TRUE(WaitForRenderEnd());
        EXPECT_TRUE(Form1->SpeedButton1->hasFocus());
        EXPECT_EQ(Log.Names, (TNames{"SpeedButton2", "SpeedButton1"}));
        // Edit1 was never entered: its cursor is where it was, nothing selected.
        EXPECT_EQ(Form1->Edit1->cursorPosition(), 0);
        EXPECT_FALSE(Form1->Edit1->hasSelectedText());
    }
}

// Stop that took the focus during a render (by Tab, not from Start) hands it to Start as
// the render ends, not to the box that follows it.
TEST_F(FocusTest, StopReachedByTabHandsTheFocusToStart) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    struct TCase {
        const char* Name;
        std::function<void()> Reach; // Stop, from where the render was started
        std::function<void()> End;
    };
    const TCase Cases[] = {
        {"Tab from the picture, Esc",
         [] { QTest::keyClick(Form1->PaintBox1, Qt::Key_Tab); },
         [] { QTest::keyClick(Form1->SpeedButton2, Qt::Key_Escape); }},
        {"Shift+Tab from Edit1, Space",
         [] {
             Form1->Edit1->setFocus(Qt::TabFocusReason);
             QTest::keyClick(Form1->Edit1, Qt::Key_Backtab);
         },
         [] { QTest::keyClick(Form1->SpeedButton2, Qt::Key_Space); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Form1->Edit9->setText("100000");
        SetView({"-0.3", "-0.1", "-0.1", "0.1"});
        Form1->PaintBox1->setFocus(Qt::TabFocusReason);
        Form1->SpeedButton1Click(nullptr);
        ASSERT_TRUE(Form1->Rendering());
        ASSERT_TRUE(Form1->PaintBox1->hasFocus());
        Case.Reach();
        ASSERT_TRUE(Form1->SpeedButton2->hasFocus());
        TFocusInLog Log;
        Case.End();
        ASSERT_TRUE(WaitForRenderEnd());
        EXPECT_TRUE(Form1->SpeedButton1->hasFocus());
        EXPECT_EQ(Log.Names, (TNames{"SpeedButton1"}));
    }
}

TEST_F(FocusTest, AFailedStartHandsTheFocusBackWithoutADetour) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    // An unreadable box ends the Start at once; the box is then pointed out.
    Form1->Edit8->setText(QStringLiteral("abc"));
    Form1->SpeedButton1->setFocus(Qt::TabFocusReason);
    TFocusInLog Log;
    QTest::keyClick(Form1->SpeedButton1, Qt::Key_Space);
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_EQ(Log.Names, (TNames{"SpeedButton2", "SpeedButton1", "Edit8"}));
}

// A long number typed into a box, then the box left by the key Leave.
struct TLeaveCase {
    const char* Name;
    std::function<QLineEdit*()> Box;
    const char* Typed;
    std::function<void(QLineEdit*)> Leave;
};

void TypeLong(QLineEdit* Box, const char* Text) {
    Box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Box->hasFocus());
    QTest::keyClicks(Box, QString::fromLatin1(Text));
    ASSERT_EQ(Box->text(), QString::fromLatin1(Text));
    ASSERT_EQ(Box->cursorPosition(), Box->text().size());
}

// What a box of the same size shows when it was given the same text and shows its start.
QImage StartOf(const QLineEdit* Box) {
    QLineEdit Reference(Box->parentWidget());
    Reference.setGeometry(Box->geometry());
    Reference.setText(Box->text());
    Reference.setCursorPosition(0);
    return Reference.grab().toImage();
}

TEST_F(FocusTest, AViewBoxTheUserLeavesShowsTheStartOfItsNumber) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    auto Tab = [](QLineEdit* Box) { QTest::keyClick(Box, Qt::Key_Tab); };
    auto BackTab = [](QLineEdit* Box) { QTest::keyClick(Box, Qt::Key_Backtab); };
    auto ClickAnother = [](QLineEdit*) { QTest::mouseClick(Form1->Edit9, Qt::LeftButton); };
    std::vector<TLeaveCase> Cases;
    for (const char* Name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit7", "Edit8"}) {
        auto Box = [Name] { return Form1->findChild<QLineEdit*>(QString::fromLatin1(Name)); };
        Cases.push_back({Name, Box, "-0.123456789005703552", Tab});
        Cases.push_back({Name, Box, "-0.123456789005703552", BackTab});
    }
    Cases.push_back({"Edit1, left by a click", [] { return Form1->Edit1; }, "-1.23456789005703552",
                     ClickAnother});
    for (const TLeaveCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QLineEdit* Box = Case.Box();
        ASSERT_NE(Box, nullptr);
        Box->clear();
        TypeLong(Box, Case.Typed);
        Case.Leave(Box);
        EXPECT_FALSE(Box->hasFocus());
        EXPECT_EQ(Box->cursorPosition(), 0);
        EXPECT_EQ(Box->grab().toImage(), StartOf(Box));
    }
    // Focus lost to another window is no leaving: the user comes back to the same place.
    TypeLong(Form1->Edit2, "1.23456789005703552");
    QWidget Other;
    Other.show();
    ActivateWindow(&Other);
    EXPECT_EQ(Form1->Edit2->cursorPosition(), Form1->Edit2->text().size());
}

TEST_F(FocusTest, TheEditorsPositionBoxShowsTheStartOfItsNumberWhenLeft) {
    EditorGradients = {CopyGrad(BuiltInGradients()[0])}; // an inner stop at 0.5
    Form2->ListBox1->addItem(QString());
    Form2->ListBox1->setCurrentRow(0);
    Form2->ListBox1Click(nullptr);
    ActivateWindow(Form2);
    const int Inner = Form2->StopToX(0.5L);
    QTest::mouseClick(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(Inner, 5));
    ASSERT_EQ(SelectedStop, 1);
    QLineEdit* Box = Form2->Edit1;
    Box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
    TypeLong(Box, "12.3456789005703552");
    QTest::keyClick(Box, Qt::Key_Tab);
    EXPECT_FALSE(Box->hasFocus());
    EXPECT_EQ(Box->cursorPosition(), 0);
    EXPECT_EQ(Box->grab().toImage(), StartOf(Box));
    Form2->hide();
}

// A navigation step or a Start, done through the user's events.
struct TStep {
    const char* Name;
    std::function<void()> Do;
};

void MouseOnPicture(QEvent::Type Type, Qt::MouseButton Button, QPoint At) {
    QMouseEvent Event(Type, At, Form1->PaintBox1->mapToGlobal(At), Button,
                      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Button, Qt::NoModifier);
    QApplication::sendEvent(Form1->PaintBox1, &Event);
}

const std::vector<TStep>& Steps() {
    static const std::vector<TStep> Table = {
        {"Space on Start",
         [] {
             Form1->SpeedButton1->setFocus(Qt::TabFocusReason);
             QTest::keyClick(Form1->SpeedButton1, Qt::Key_Space);
         }},
        {"Enter in Edit9",
         [] {
             Form1->Edit9->setFocus(Qt::TabFocusReason);
             QTest::keyClick(Form1->Edit9, Qt::Key_Return);
         }},
        {"pan button", [] { QTest::mouseClick(Form1->SpeedButton3, Qt::LeftButton); }},
        {"zoom button", [] { QTest::mouseClick(Form1->SpeedButton7, Qt::LeftButton); }},
        {"drag",
         [] {
             MouseOnPicture(QEvent::MouseButtonPress, Qt::RightButton, {100, 100});
             MouseOnPicture(QEvent::MouseMove, Qt::RightButton, {110, 120});
             MouseOnPicture(QEvent::MouseButtonRelease, Qt::RightButton, {110, 120});
         }},
        {"zoom rectangle",
         [] {
             MouseOnPicture(QEvent::MouseButtonPress, Qt::LeftButton, {100, 50});
             MouseOnPicture(QEvent::MouseMove, Qt::LeftButton, {200, 150});
             MouseOnPicture(QEvent::MouseButtonRelease, Qt::LeftButton, {200, 150});
         }},
        {"wheel",
         [] {
             const QPointF At(100, 100);
             QWheelEvent Event(At, Form1->PaintBox1->mapToGlobal(At), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(Form1->PaintBox1, &Event);
         }},
        {"arrow key on the picture",
         [] {
             Form1->PaintBox1->setFocus(Qt::TabFocusReason);
             QTest::keyClick(Form1->PaintBox1, Qt::Key_Up);
         }},
    };
    return Table;
}

TEST_F(FocusTest, AnUnreadableBoxIsPointedOutAfterItsErrorBox) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    struct TBad {
        const char* Box;
        const char* Text;
        bool ReadByNavigation;
    };
    const TBad Bads[] = {
        {"Edit1", "abc", true},  {"Edit2", "1,5", true},  {"Edit3", "", true},
        {"Edit4", "x2", true},   {"Edit7", "abc", false}, {"Edit8", "--1", false},
        {"Edit9", "abc", false}, {"Edit9", "-5", false},
    };
    for (const TStep& Step : Steps()) {
        for (const TBad& Bad : Bads) {
            // A navigation step reads the view boxes only; a box it does not read
            // reaches the Start that some of the steps end with.
            const bool Renders =
                std::string(Step.Name) != "pan button" && std::string(Step.Name) != "zoom button";
            if (!Bad.ReadByNavigation && !Renders) continue;
            // The pan button reads only the x boxes.
            if (std::string(Step.Name) == "pan button" &&
                (std::string(Bad.Box) == "Edit3" || std::string(Bad.Box) == "Edit4"))
                continue;
            SCOPED_TRACE(std::string(Step.Name) + ", " + Bad.Box + " = '" + Bad.Text + "'");
            SetView(DefaultView);
            Form1->Edit7->setText("0");
            Form1->Edit8->setText("0");
            Form1->Edit9->setText("100");
            auto* Box = Form1->findChild<QLineEdit*>(QString::fromLatin1(Bad.Box));
            Box->setText(QString::fromLatin1(Bad.Text));
            Form1->Button2->setFocus(Qt::TabFocusReason);
            ErrorBoxes.clear();
            Step.Do();
            ASSERT_FALSE(ErrorBoxes.isEmpty());
            const bool Integer = std::string(Bad.Box) == "Edit9";
            const QString Message =
                QStringLiteral("'%1' is not a valid %2.")
                    .arg(QString::fromLatin1(Bad.Text),
                         !Integer                        ? QStringLiteral("floating point value")
                         : std::string(Bad.Text) == "-5" ? QStringLiteral("iteration count")
                                                         : QStringLiteral("integer value"));
            for (const QString& Shown : ErrorBoxes)
                EXPECT_EQ(Shown, Message);
            EXPECT_EQ(QApplication::focusWidget(), Box);
            EXPECT_EQ(Box->selectedText(), Box->text());
            EXPECT_EQ(Box->text(), QString::fromLatin1(Bad.Text));
            EXPECT_FALSE(Form1->Rendering());
        }
    }
}

// Of two unreadable boxes, the first in the window's order is the one the user is told
// about and sent to, whichever step reads them.
TEST_F(FocusTest, OfTwoUnreadableBoxesTheFirstIsPointedOut) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    struct TPair {
        const char* First;
        const char* Second;
    };
    const TPair Pairs[] = {{"Edit1", "Edit2"}, {"Edit2", "Edit3"}, {"Edit3", "Edit4"},
                           {"Edit1", "Edit4"}};
    for (const TStep& Step : Steps()) {
        for (const TPair& Pair : Pairs) {
            // A pan reads the boxes of its axis only: the pan button's the x boxes, the
            // arrow key's (Up) the y boxes.
            const std::string Name = Step.Name;
            if (Name == "pan button" && std::string(Pair.Second) != "Edit2") continue;
            if (Name == "arrow key on the picture" && std::string(Pair.First) != "Edit3")
                continue;
            SCOPED_TRACE(std::string(Step.Name) + ", " + Pair.First + " and " + Pair.Second);
            SetView(DefaultView);
            Form1->Edit9->setText("100");
            auto* First = Form1->findChild<QLineEdit*>(QString::fromLatin1(Pair.First));
            auto* Second = Form1->findChild<QLineEdit*>(QString::fromLatin1(Pair.Second));
            First->setText(QStringLiteral("abc"));
            Second->setText(QStringLiteral("xyz"));
            Form1->Button2->setFocus(Qt::TabFocusReason);
            ErrorBoxes.clear();
            Step.Do();
            ASSERT_FALSE(ErrorBoxes.isEmpty());
            for (const QString& Shown : ErrorBoxes)
                EXPECT_EQ(Shown.toStdString(), "'abc' is not a valid floating point value.");
            EXPECT_EQ(QApplication::focusWidget(), First);
            EXPECT_FALSE(Form1->Rendering());
        }
    }
}

TEST_F(FocusTest, TheBoxIsPointedOutOnceTheRealErrorBoxCloses) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    ShowErrorBoxSeam = ShowErrorBox;
    Form1->Edit3->setText(QStringLiteral("abc"));
    QString Text;
    TMessageBoxWatch Watch([&](QMessageBox* Shown) {
        Text = Shown->text();
        QTest::keyClick(Shown, Qt::Key_Return);
    });
    // Enter in a box with a long number starts the render that stops at Edit3.
    Form1->Edit1->clear();
    TypeLong(Form1->Edit1, "-1.23456789005703552");
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    EXPECT_EQ(Text, "'abc' is not a valid floating point value.");
    // The box is the window's focus, and has it once the window is active again (the
    // offscreen platform, unlike a desktop, does not give the activation back by itself).
    EXPECT_EQ(Form1->focusWidget(), Form1->Edit3);
    ActivateWindow(Form1);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit3);
    EXPECT_EQ(Form1->Edit3->selectedText(), "abc");
    // The box left for the error box, and then for Edit3, shows the start of its number.
    EXPECT_EQ(Form1->Edit1->cursorPosition(), 0);
    // Typing replaces the whole text.
    QTest::keyClicks(Form1->Edit3, QStringLiteral("-1"));
    EXPECT_EQ(Form1->Edit3->text(), "-1");
}

} // namespace
