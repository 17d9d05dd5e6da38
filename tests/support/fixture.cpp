#include "tests/support/fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>

#include "platform/numbers.h"
#include "ui/app/application.h"
#include "ui/common/guarded.h"
#include "ui/common/seams.h"
#include "ui/main/frMain.h"

void UiTest::SetUp() {
    SetDecimalSeparator(".");
    ShowErrorBoxSeam = [this](QWidget*, const QString& Text) { ErrorBoxes << Text; };
    OpenUrlSeam = [this](const QUrl& Url) { OpenedUrls << Url; };
    KeyboardStateSeam = [this] { return KeyboardState; };
    ColorDialogSeam = [this](QWidget*, const QColor& Initial) {
        ++ColorDialogRuns;
        ColorDialogInitial = Initial;
        return ColorDialogAnswer;
    };
    StartProgram();
}

void UiTest::TearDown() {
    ShutdownProgram();
}

bool UiTest::WaitUntil(const std::function<bool()>& Done, int TimeoutMs) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Done()) {
        if (Clock.elapsed() > TimeoutMs) return false;
        // Blocks until an event arrives (a worker's queued call posts one), at most 20 ms.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // Inside a posted call (a zero-time single shot driving a modal dialog), calls
        // posted meanwhile wait for the outer delivery to end unless sent explicitly.
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

bool UiTest::WaitForRenderEnd(int TimeoutMs) {
    return WaitUntil([] { return !Form1->Rendering(); }, TimeoutMs);
}

bool UiTest::OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool UiTest::CompositorActivates() {
    // The test compositors with a seat say so in their runtime folder
    // (tests/wayland/compositor.sh); a headless output with no seat activates nothing.
    return OnWayland() && QFile::exists(qEnvironmentVariable("SPIRALUX_TEST_COMPOSITOR") +
                                        QStringLiteral("/seat"));
}

bool UiTest::WaitUntilActive(QWidget* Window, int TimeoutMs) {
    return WaitUntil([Window] { return QApplication::activeWindow() == Window; }, TimeoutMs);
}

void UiTest::ShowMainWindowAndWait() {
    Form1->show();
    ASSERT_TRUE(WaitForRenderEnd());
    // A Wayland compositor activates a window it has just mapped, some time later, and
    // nothing but that activates it: keys and shortcuts sent before it would miss, and
    // the activation coming late would take the focus from a window activated since.
    if (CompositorActivates()) {
        ASSERT_TRUE(WaitUntilActive(Form1)) << "the compositor did not activate the window";
    }
}
