#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <ostream>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/placedOver.h"
#include "ui/about/frAbout.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"

namespace {

// The two fixed-size dialogs and the main window's button that opens each.
struct TFixedDialog {
    const char* Name;
    std::function<QDialog*()> Dialog;
    std::function<QPushButton*()> Opener;
};

const TFixedDialog FixedDialogs[] = {
    {"GradientEditor", [] { return static_cast<QDialog*>(Form2); }, [] { return Form1->SpeedButton9; }},
    {"About", [] { return static_cast<QDialog*>(Form3); }, [] { return Form1->Button1; }},
};

void PrintTo(const TFixedDialog& Each, std::ostream* Out) {
    *Out << Each.Name;
}

class FixedDialogTest : public UiTest, public testing::WithParamInterface<TFixedDialog> {};

// Asked to maximize, go full screen or minimize (as a title bar, a key or the window
// manager asks), the dialog stays as it was, and the program lives on: on Wayland a
// compositor that configured the fixed-size window as maximized would end the program
// with a protocol error. It offers close only, and it is placed over the main window.
TEST_P(FixedDialogTest, StaysWholeWhenAskedToMaximizeOrMinimize) {
    ShowMainWindowAndWait();
    QDialog* Dialog = GetParam().Dialog();
    const QSize Fixed = Dialog->size();
    bool Ran = false;
    QTimer::singleShot(0, Dialog, [&] {
        Ran = QApplication::activeModalWidget() == Dialog;
        const Qt::WindowFlags Flags = Dialog->windowFlags();
        EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(Flags & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize());
        ExpectPlacedOver(Dialog, Form1, 2);
        QWindow* Window = Dialog->windowHandle();
        const auto Whole = [&] {
            return Window->windowStates() == Qt::WindowNoState &&
                   Dialog->windowState() == Qt::WindowNoState && Window->size() == Fixed &&
                   Window->maximumSize() == Fixed;
        };
        // One at a time, and in quick turns, each asked before the compositor has
        // answered the last. At once where the program is told of a request first (X11,
        // offscreen); on Wayland once the compositor has answered it (or, where it
        // refuses, a few seconds later).
        const std::vector<std::vector<Qt::WindowStates>> Turns = {
            {Qt::WindowMaximized},
            {Qt::WindowFullScreen},
            {Qt::WindowMinimized},
            {Qt::WindowMaximized, Qt::WindowFullScreen, Qt::WindowMaximized, Qt::WindowMinimized},
        };
        for (const std::vector<Qt::WindowStates>& Asked : Turns) {
            for (const Qt::WindowStates State : Asked) Window->setWindowStates(State);
            EXPECT_TRUE(WaitUntil(Whole, 10000))
                << int(Asked.front()) << " and " << Asked.size() - 1 << " more left "
                << int(Window->windowStates()) << ", " << Window->width() << "x" << Window->height();
            EXPECT_EQ(Dialog->size(), Fixed);
        }
        EXPECT_TRUE(Dialog->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), Dialog);
        Dialog->reject();
    });
    GetParam().Opener()->click();
    ASSERT_TRUE(Ran) << "the dialog did not open";
    // The program goes on: a render after the dialog has closed serves the window
    // system's answers meanwhile.
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(Dialog->size(), Fixed);
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FixedDialogTest, testing::ValuesIn(FixedDialogs),
                         [](const testing::TestParamInfo<TFixedDialog>& I) { return I.param.Name; });

} // namespace
