// The windowing system sizes a window past its maximum size (another client may, where
// no window manager holds the window to it): the window is sized back at once, before it
// is painted at that size. A window of fixed size is left as it was made. A window too
// large for a back buffer paints none of its widgets and says so once.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/app/oversizedWindows.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"

namespace {

class OversizedWindowTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        KeepOversizedWindowsAlive();
    }
};

TEST_F(OversizedWindowTest, AWindowSizedPastItsMaximumIsSizedBack) {
    struct TCase {
        const char* Name;
        QWidget* Window;
        QSize Given, Kept;
    };
    ShowMainWindowAndWait();
    const QSize Max = Form1->maximumSize();
    ASSERT_LT(Max.width(), 24000);
    Form2->show();
    Form3->show();
    const TCase Cases[] = {
        {"main window, both sides", Form1, {24000, 24000}, Max},
        {"main window, one side", Form1, {700, 24000}, {700, Max.height()}},
        {"main window, within", Form1, {900, 600}, {900, 600}},
        {"gradient editor, fixed", Form2, {2000, 2000}, {2000, 2000}},
        {"About window, fixed", Form3, {2000, 2000}, {2000, 2000}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Through the native window, as the windowing system reports a new size.
        C.Window->windowHandle()->resize(C.Given);
        ASSERT_TRUE(WaitUntil([&] { return C.Window->size() == C.Kept; }, 5000))
            << C.Window->width() << "x" << C.Window->height();
        EXPECT_EQ(C.Window->windowHandle()->size(), C.Kept);
    }
    Form2->hide();
    Form3->hide();
}

// Counts the paint events a widget receives.
class TPaintCount : public QObject {
  public:
    explicit TPaintCount(QWidget* Widget) { Widget->installEventFilter(this); }
    int Count = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Count;
        return false;
    }
};

TEST_F(OversizedWindowTest, AWindowWithoutABackBufferPaintsNothingAndSaysSoOnce) {
    QWidget Window;
    Window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A box showing its cursor: the toolkit's box does not survive painting without one.
    auto* Edit = new QLineEdit(&Window);
    Edit->setGeometry(10, 10, 100, 22);
    const TPaintCount Paints(Edit);
    Window.resize(300, 200);
    Window.show();
    Edit->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return Paints.Count > 0; }, 5000));
    for (int Episode = 1; Episode <= 2; ++Episode) {
        SCOPED_TRACE(Episode);
        Window.resize(1000000, 1000000); // four terabytes of back buffer
        for (int Repaint = 0; Repaint < 3; ++Repaint)
            Window.repaint();
        const int Before = Paints.Count;
        ASSERT_TRUE(WaitUntil([&] { return ErrorBoxes.size() == Episode; }, 5000));
        Edit->repaint();
        EXPECT_EQ(Paints.Count, Before);
        EXPECT_EQ(ErrorBoxes, QStringList(Episode, QStringLiteral("Out of memory.")));
        // Smaller again, it is painted as before.
        Window.resize(300, 200);
        ASSERT_TRUE(WaitUntil([&] { return Paints.Count > Before; }, 5000));
    }
}

} // namespace
