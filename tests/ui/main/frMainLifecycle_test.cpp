#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/parallel/rowPool.h"
#include "platform/thread.h"
#include "platform/threadCounts.h"
#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/app/application.h"
#include "ui/common/seams.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

// Every thread start fails while it lives, as on a system at its thread limit.
class NoThreads {
  public:
    NoThreads() {
        EndRendering();
        ThreadStartSeam = [] {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        };
    }
    ~NoThreads() { ThreadStartSeam = nullptr; }
};

class LifecycleTest : public UiTest {};

TEST_F(LifecycleTest, AWorkerThatCannotStartLeavesTheWindowIdle) {
    ShowMainWindowAndWait();
    // The first render's worker frees itself a moment after its end handler.
    ASSERT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
    const QImage Before = ImageBitmap;
    {
        const NoThreads Refused;
        Form1->SpeedButton1->click();
    }
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton2->isEnabled());
    EXPECT_EQ(ImageBitmap, Before);
    EXPECT_EQ(LiveThreadCount(), 0);
    // Threads are back: the next Start renders as usual.
    Form1->SpeedButton1->click();
    EXPECT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(ErrorBoxes.size(), 1);
}

TEST_F(LifecycleTest, ASlideThatCannotStartLeavesTheWindowClosable) {
    {
        const NoThreads Refused;
        Form3->show();
        Form3->Timer1->start(0); // the tick arrives through the timer's own guard
        ASSERT_TRUE(WaitUntil([this] { return !ErrorBoxes.isEmpty(); }));
    }
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_FALSE(SlideshowRendering());
    EXPECT_FALSE(Form3->Timer1->isActive());
    EXPECT_EQ(LiveThreadCount(), 0);
    Form3->reject();
    EXPECT_FALSE(Form3->isVisible());
}

TEST_F(LifecycleTest, StopEndsARenderAtTheLargestLimit) {
    ShowMainWindowAndWait();
    for (const char* Threads : {"pool", "serial"}) {
        SCOPED_TRACE(Threads);
        if (std::string(Threads) == "serial") SetRenderThreadCount(1);
        Form1->Edit9->setText(QStringLiteral("2147483647"));
        Form1->SpeedButton1->click();
        ASSERT_TRUE(Form1->Rendering());
        Form1->SpeedButton2->click();
        // Finishing the pixel in progress alone would take seconds; a row, minutes.
        EXPECT_TRUE(WaitForRenderEnd(20000));
        EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
        SetRenderThreadCount(0);
    }
}

TEST_F(LifecycleTest, ClosingDuringADeepRenderEndsEveryThread) {
    ShowMainWindowAndWait();
    ASSERT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
    Form1->Edit9->setText(QStringLiteral("2147483647"));
    Form1->SpeedButton1->click();
    ASSERT_TRUE(Form1->Rendering());
    ShutdownProgram();
    EXPECT_EQ(LiveThreadCount(), 0);
    EXPECT_EQ(TRowPool::Instance().HelperCount(), 0);
    StartProgram();
}

TEST_F(LifecycleTest, ABufferThatCannotBeAllocatedIsAMessage) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    Form1->PaintBox1->resize(1000000, 1000000); // four terabytes of pixels
    Form1->SpeedButton1->click();
    ASSERT_EQ(ErrorBoxes, QStringList{QStringLiteral("Out of memory.")});
    EXPECT_FALSE(Form1->Rendering());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton2->isEnabled());
    EXPECT_EQ(ImageBitmap, Before);
}

TEST_F(LifecycleTest, APictureThatCannotBeAllocatedKeepsTheOldOne) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    const TBitmapInfo Kept = BitmapInfo;
    BitmapInfo.biWidth = BitmapInfo.biHeight = 1000000;
    EXPECT_THROW(Form1->Term(nullptr), std::bad_alloc);
    BitmapInfo = Kept;
    EXPECT_EQ(ImageBitmap, Before);
}

TEST_F(LifecycleTest, TheWindowCannotGrowBeyondWhatCanBePainted) {
    Form1->show();
    Form1->resize(24000, 24000);
    EXPECT_LE(Form1->width() * Form1->devicePixelRatioF(), 8192);
    EXPECT_LE(Form1->height() * Form1->devicePixelRatioF(), 8192);
    ASSERT_TRUE(WaitForRenderEnd());
}

// An event handler that is not guarded: only the application's backstop sees its error.
class TThrowingObject : public QObject {
  public:
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User) throw std::runtime_error("Escaped the handler");
        return QObject::event(Event);
    }
};

TEST_F(LifecycleTest, TheBackstopShowsAnErrorThatEscapedAHandler) {
    TThrowingObject Object;
    QEvent Event(QEvent::User);
    QCoreApplication::sendEvent(&Object, &Event);
    EXPECT_EQ(ErrorBoxes, QStringList{QStringLiteral("Escaped the handler.")});
}

} // namespace
