#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Makes the three windows afresh for every test, with the seams replaced: error boxes
// and opened links are recorded, the keyboard state and the colour dialog's answer are
// the test's to set.
class UiTest : public ::testing::Test {
  public:
    // Serves events (the workers' queued calls among them) until Done holds; false
    // after TimeoutMs.
    static bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs = 30000);
    // Waits until the main window's render has ended.
    static bool WaitForRenderEnd(int TimeoutMs = 30000);
    // Whether the windows are a Wayland compositor's, which alone activates them.
    static bool OnWayland();
    // Whether the windows are those of a Wayland compositor with a seat, which activates
    // a window once it has mapped it.
    static bool CompositorActivates();
    // Waits until Window is the active window (QTest::qWaitForWindowActive only waits
    // for the window to be shown on Wayland, which tells no activation).
    static bool WaitUntilActive(QWidget* Window, int TimeoutMs = 20000);
    // Shows the main window (which starts the first render) and waits for the render,
    // and where a Wayland compositor activates windows, for it to activate this one.
    void ShowMainWindowAndWait();

  protected:
    void SetUp() override;
    void TearDown() override;

    QStringList ErrorBoxes;
    QList<QUrl> OpenedUrls;
    Qt::KeyboardModifiers KeyboardState = Qt::NoModifier;
    std::optional<QColor> ColorDialogAnswer;
    int ColorDialogRuns = 0;
    QColor ColorDialogInitial;
};
