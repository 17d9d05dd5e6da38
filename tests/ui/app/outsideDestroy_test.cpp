// Another client destroys one of the program's windows: the X server's notice of it
// (DestroyNotify) ends a modal dialog as Esc would, its changes discarded, and the
// dialog opens again; the main window's ends the dialogs above it and closes the main
// window, which ends the program.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <xcb/xcb.h>

#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/app/outsideDestroy.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"

namespace {

class OutsideDestroyTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        CloseWindowsDestroyedFromOutside();
    }
};

// What the X server sends when another client destroys Window.
void DestroyFromOutside(const QWidget* Window) {
    xcb_destroy_notify_event_t Event{};
    Event.response_type = XCB_DESTROY_NOTIFY;
    Event.event = Event.window = static_cast<xcb_window_t>(Window->internalWinId());
    qintptr Result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &Event, &Result);
}

// Clicks Opener, which shows Dialog modally, and runs WhileOpen once it is up.
void WithDialogOpen(QDialog* Dialog, QPushButton* Opener, const std::function<void()>& WhileOpen) {
    bool Ran = false;
    QTimer::singleShot(0, Dialog, [&] {
        Ran = true;
        ASSERT_TRUE(UiTest::WaitUntil([&] { return QApplication::activeModalWidget() == Dialog; }));
        WhileOpen();
        // Still open if the step failed: closed here so that the test goes on.
        if (Dialog->isVisible()) Dialog->reject();
    });
    QTest::mouseClick(Opener, Qt::LeftButton);
    EXPECT_TRUE(Ran);
}

TEST_F(OutsideDestroyTest, ADialogDestroyedFromOutsideEndsAsEscWouldAndOpensAgain) {
    ShowMainWindowAndWait();
    struct TCase {
        const char* Name;
        QDialog* Dialog;
        QPushButton* Opener;
    };
    // New... opens the editor with one gradient more, which Esc discards.
    for (const TCase& Case : {TCase{"gradient editor", Form2, Form1->SpeedButton10},
                              TCase{"About window", Form3, Form1->Button1}}) {
        SCOPED_TRACE(Case.Name);
        const std::size_t GradientCount = Gradients.size();
        const int PickerCount = Form1->ComboBox1->count();
        WithDialogOpen(Case.Dialog, Case.Opener, [&] {
            ASSERT_NE(Case.Dialog->internalWinId(), 0u);
            DestroyFromOutside(Case.Dialog);
            EXPECT_TRUE(UiTest::WaitUntil([&] { return !Case.Dialog->isVisible(); }, 5000));
        });
        EXPECT_EQ(Case.Dialog->result(), QDialog::Rejected);
        EXPECT_EQ(Gradients.size(), GradientCount);
        EXPECT_EQ(Form1->ComboBox1->count(), PickerCount);
        EXPECT_FALSE(Form3->Timer1->isActive());
        EXPECT_TRUE(Form1->isVisible());
        // Opened again and closed with Esc (that it shows again under X, where the
        // destroyed native window would be mapped again, the e2e test checks).
        bool Shown = false;
        WithDialogOpen(Case.Dialog, Case.Opener, [&] {
            Shown = Case.Dialog->isVisible();
            QTest::keyClick(Case.Dialog, Qt::Key_Escape);
            EXPECT_FALSE(Case.Dialog->isVisible());
        });
        EXPECT_TRUE(Shown);
    }
}

TEST_F(OutsideDestroyTest, TheMainWindowDestroyedFromOutsideClosesOverItsDialog) {
    ShowMainWindowAndWait();
    WithDialogOpen(Form3, Form1->Button1, [&] {
        DestroyFromOutside(Form1);
        EXPECT_TRUE(UiTest::WaitUntil([] { return !Form1->isVisible(); }, 5000));
        EXPECT_FALSE(Form3->isVisible());
    });
    EXPECT_EQ(Form3->result(), QDialog::Rejected);
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(OutsideDestroyTest, TheDestroyOfAWindowNotShownAsOneOfOursChangesNothing) {
    ShowMainWindowAndWait();
    // The toolkit's own destroys are of windows it has forgotten: no widget has them.
    QWidget Forgotten;
    Forgotten.show();
    const WId Window = Forgotten.internalWinId();
    Forgotten.hide();
    Forgotten.windowHandle()->destroy();
    ASSERT_NE(Form1->internalWinId(), Window);
    xcb_destroy_notify_event_t Event{};
    Event.response_type = XCB_DESTROY_NOTIFY;
    Event.event = Event.window = static_cast<xcb_window_t>(Window);
    qintptr Result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &Event, &Result);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Form1->isVisible());
}

} // namespace
