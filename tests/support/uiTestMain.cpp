#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "ui/app/application.h"

int main(int argc, char** argv) {
    // The Wayland runs name the runtime folder of their compositor, whose socket is
    // wayland-test (tests/wayland/compositor.sh).
    if (const QByteArray Compositor = qgetenv("SPIRALUX_TEST_COMPOSITOR"); !Compositor.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        qputenv("XDG_RUNTIME_DIR", Compositor);
        qputenv("WAYLAND_DISPLAY", "wayland-test");
    }
    // Test discovery runs this binary without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int Result = RUN_ALL_TESTS();
    // The Wayland platform's teardown sometimes hangs once every result is out: the
    // process ends here without it, with the results' own status.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(Result);
    }
    return Result;
}
