#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/slowRender.h"
#include "tests/support/viewTexts.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

class KeysTest : public UiTest {
  protected:
    // Shows the main window, waits for its first render and makes it the active window,
    // where its shortcuts apply.
    void ShowActive() {
        ShowMainWindowAndWait();
        Form1->activateWindow();
        ASSERT_TRUE(WaitUntilActive(Form1));
    }
    // The picture takes the focus as a person gives it: by a click (a right click
    // without moving renders the same view again).
    static void FocusPicture() {
        QTest::mouseClick(Form1->PaintBox1, Qt::RightButton, {}, QPoint(100, 100));
        ASSERT_TRUE(WaitForQuiet());
        ASSERT_TRUE(Form1->PaintBox1->hasFocus());
    }
    std::string Errors() const { return ErrorBoxes.join(QLatin1Char('|')).toStdString(); }
};

TEST_F(KeysTest, EnterInAParameterBoxStarts) {
    ShowActive();
    Form1->Edit9->setText(QStringLiteral("10"));
    for (QLineEdit* Edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit7,
                            Form1->Edit8, Form1->Edit9}) {
        for (Qt::Key Key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(Edit->objectName().toStdString() + (Key == Qt::Key_Enter ? " Enter" : ""));
            QTest::keyClick(Edit, Key);
            EXPECT_TRUE(Form1->Rendering());
            ASSERT_TRUE(WaitForQuiet());
        }
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(KeysTest, EscStopsTheRender) {
    ShowActive();
    StartSlowRender();
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
    ASSERT_TRUE(WaitForQuiet());
    // Esc while nothing renders does nothing.
    QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_EQ(Errors(), "");
}

// Alt+Left and Alt+Right anywhere in the window, the mouse's back and forward buttons
// over any control, and Backspace on the focused picture walk the history.
TEST_F(KeysTest, KeysAndMouseButtonsGoBackAndForward) {
    ShowActive();
    Form1->Edit9->setText(QStringLiteral("10"));
    const TTexts Second = {"-1", "1", "-1", "1"};
    SetView(Second);
    Form1->SpeedButton1Click(nullptr);
    ASSERT_TRUE(WaitForQuiet());
    struct WayCase {
        const char* Name;
        std::function<void()> Back;
        std::function<void()> Forward;
    };
    const std::vector<WayCase> Ways = {
        {"Alt+arrow keys in a box",
         [] { QTest::keyClick(Form1->Edit3, Qt::Key_Left, Qt::AltModifier); },
         [] { QTest::keyClick(Form1->Edit3, Qt::Key_Right, Qt::AltModifier); }},
        {"mouse buttons over the picture",
         [] { QTest::mouseClick(Form1->PaintBox1, Qt::BackButton, {}, QPoint(50, 50)); },
         [] { QTest::mouseClick(Form1->PaintBox1, Qt::ForwardButton, {}, QPoint(50, 50)); }},
        {"mouse buttons over a box", [] { QTest::mouseClick(Form1->Edit1, Qt::BackButton); },
         [] { QTest::mouseClick(Form1->Edit1, Qt::ForwardButton); }},
        {"Backspace on the picture, and Alt+Right",
         [] {
             FocusPicture();
             QTest::keyClick(Form1->PaintBox1, Qt::Key_Backspace);
         },
         [] { QTest::keyClick(Form1->PaintBox1, Qt::Key_Right, Qt::AltModifier); }},
    };
    for (const WayCase& Way : Ways) {
        SCOPED_TRACE(Way.Name);
        Way.Back();
        EXPECT_EQ(ViewTexts(), DefaultView);
        ASSERT_TRUE(WaitForQuiet());
        Way.Forward();
        EXPECT_EQ(ViewTexts(), Second);
        ASSERT_TRUE(WaitForQuiet());
        EXPECT_EQ(Form1->History().Count(), 2u);
    }
    EXPECT_EQ(Errors(), "");
}

// With the picture focused, the arrow keys and + and - act as the glyph buttons
// clicked with Shift: new texts, and a render.
TEST_F(KeysTest, PictureKeysActAsTheGlyphButtonsWithShift) {
    ShowActive();
    Form1->Edit9->setText(QStringLiteral("10"));
    FocusPicture();
    struct KeyCase {
        Qt::Key Key;
        TTexts Expected;
    };
    const std::vector<KeyCase> Cases = {
        {Qt::Key_Left, {"-1.2", "2.8", "-2", "2"}},
        {Qt::Key_Right, {"-2.8", "1.2", "-2", "2"}},
        {Qt::Key_Up, {"-2", "2", "-1.2", "2.8"}},
        {Qt::Key_Down, {"-2", "2", "-2.8", "1.2"}},
        {Qt::Key_Plus,
         {"-1.66666666666667", "1.66666666666667", "-1.66666666666667", "1.66666666666667"}},
        {Qt::Key_Minus, {"-2.4", "2.4", "-2.4", "2.4"}},
    };
    for (const KeyCase& Case : Cases) {
        SCOPED_TRACE(QKeySequence(Case.Key).toString().toStdString());
        SetView(DefaultView);
        QTest::keyClick(Form1->PaintBox1, Case.Key);
        EXPECT_EQ(ViewTexts(), Case.Expected);
        EXPECT_TRUE(Form1->Rendering());
        ASSERT_TRUE(WaitForQuiet());
    }
    // Keypad plus is plus.
    SetView(DefaultView);
    QTest::keyClick(Form1->PaintBox1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(ViewTexts(), Cases[4].Expected);
    ASSERT_TRUE(WaitForQuiet());
    // In a box the same keys edit the text.
    Form1->Edit1->setFocus();
    SetView(DefaultView);
    QTest::keyClick(Form1->Edit1, Qt::Key_Minus);
    EXPECT_EQ(Form1->Edit1->text(), "-2-");
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_EQ(Errors(), "");
}

TEST_F(KeysTest, HintsTellWhatEachControlDoes) {
    struct HintCase {
        QWidget* Control;
        std::vector<const char*> Mentions;
    };
    const std::vector<HintCase> Cases = {
        {Form1->SpeedButton1, {"Render", "Enter"}},
        {Form1->SpeedButton2, {"Stop", "Esc"}},
        {Form1->SpeedButton3, {"left", "Shift"}},
        {Form1->SpeedButton4, {"right", "Shift"}},
        {Form1->SpeedButton5, {"up", "Shift"}},
        {Form1->SpeedButton6, {"down", "Shift"}},
        {Form1->SpeedButton7, {"Zoom in", "Shift"}},
        {Form1->SpeedButton8, {"Zoom out", "Shift"}},
        {Form1->PaintBox1,
         {"Wheel", "Right-button drag", "Left-button drag", "Ctrl", "Alt+Left", "Alt+Right",
          "back and forward buttons", "arrow keys", "+ and -", "Backspace"}},
    };
    for (const HintCase& Case : Cases) {
        SCOPED_TRACE(Case.Control->objectName().toStdString());
        const QString Hint = Case.Control->toolTip();
        for (const char* Mention : Case.Mentions)
            EXPECT_TRUE(Hint.contains(QLatin1String(Mention))) << Hint.toStdString();
    }
    EXPECT_TRUE(Form1->PaintBox1->focusPolicy() & Qt::ClickFocus);
}

} // namespace
