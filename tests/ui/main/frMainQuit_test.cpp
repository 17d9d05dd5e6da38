// Ctrl+Q closes the main window through its close event, as the close button does; in
// the two modal windows it does nothing, and Esc closes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/support/activate.h"
#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

using QuitTest = UiTest;

// Counts the close events a window receives.
class TCloseCount : public QObject {
  public:
    // The filter is not owned by the window; Qt drops it when this object is destroyed at the end
    // of the test.
    explicit TCloseCount(QWidget* Window) { Window->installEventFilter(this); }
    int Count = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Close) ++Count;
        // Lets the event go on to the window, so counting does not stop the close itself.
        return false;
    }
};

// Keys go to the focused widget, as from a real keyboard, but only if it lies in Window; with no
// focus, or focus in another window, the window itself gets them.
QWidget* KeyTarget(QWidget* Window) {
    QWidget* Focus = QApplication::focusWidget();
    return Focus && Focus->window() == Window ? Focus : Window;
}

TEST_F(QuitTest, CtrlQClosesTheMainWindowAsItsCloseButtonDoes) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    TCloseCount Closes(Form1);
    for (QWidget* Focus :
         {static_cast<QWidget*>(Form1->Edit1), static_cast<QWidget*>(Form1->PaintBox1),
          static_cast<QWidget*>(Form1->SpeedButton1)}) {
        SCOPED_TRACE(Focus->objectName().toStdString());
        // The pass before hid the window, and focus can only be set usefully once it is shown and
        // active again.
        ActivateWindow(Form1);
        Focus->setFocus(Qt::TabFocusReason);
        const int Before = Closes.Count;
        QTest::keyClick(Focus, Qt::Key_Q, Qt::ControlModifier);
        // Exactly one more: hiding without a close event, or a shortcut that fires twice, would
        // both fail here.
        EXPECT_EQ(Closes.Count, Before + 1);
        EXPECT_FALSE(Form1->isVisible());
    }
    // Q alone is no quit.
    ActivateWindow(Form1);
    Form1->Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->Edit1, Qt::Key_Q);
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(QuitTest, CtrlQDoesNothingInTheModalWindowsWhichEscCloses) {
    ActivateWindow(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    TCloseCount MainCloses(Form1);
    struct TCase {
        const char* Name;
        QDialog* Dialog;
        QPushButton* Opener;
    };
    for (const TCase& Case : {TCase{"gradient editor", Form2, Form1->SpeedButton9},
                              TCase{"About window", Form3, Form1->Button1}}) {
        SCOPED_TRACE(Case.Name);
        bool Ran = false;
        // Queued before the click below, which does not return until the dialog has closed.
        QTimer::singleShot(0, Case.Dialog, [&] {
            Ran = true;
            // On failure this leaves only the lambda, not the test. The wait is needed because the
            // timer may fire before the dialog has become the active modal window.
            ASSERT_TRUE(
                WaitUntil([&] { return QApplication::activeModalWidget() == Case.Dialog; }));
            ActivateWindow(Case.Dialog);
            QTest::keyClick(KeyTarget(Case.Dialog), Qt::Key_Q, Qt::ControlModifier);
            EXPECT_TRUE(Case.Dialog->isVisible());
            EXPECT_TRUE(Form1->isVisible());
            QTest::keyClick(KeyTarget(Case.Dialog), Qt::Key_Escape);
            // Still open if Esc failed: closed here so that the test goes on.
            if (Case.Dialog->isVisible()) Case.Dialog->reject();
        });
        QTest::mouseClick(Case.Opener, Qt::LeftButton);
        // Without this the test would pass even if the opener showed no dialog, as the checks in
        // the lambda would not have run.
        EXPECT_TRUE(Ran);
        EXPECT_FALSE(Case.Dialog->isVisible());
        EXPECT_EQ(Case.Dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(Form1->isVisible());
        // Visibility alone would miss a close event that the main window received but refused. The
        // counter spans both dialogs, so it must still be 0 after the second.
        EXPECT_EQ(MainCloses.Count, 0);
    }
}

} // namespace
