#pragma once

#include <QLineEdit>
#include <QString>

#include "tests/support/fixture.h"
#include "tests/support/viewTexts.h"
#include "ui/main/frMain.h"

// Renders of the main window that the tests wait for or stop.

// Waits until no render runs and none waits for its turn.
inline bool WaitForQuiet() {
    return UiTest::WaitUntil([] { return !Form1->Rendering() && !Form1->RenderQueued(); });
}

// A render that lasts far longer than any test: beside the cusp of the main cardioid,
// where orbits neither escape nor settle into a cycle for tens of thousands of steps
// (deeper inside the set they settle early, and the render ends them there).
inline void StartSlowRender() {
    Form1->Edit9->setText(QStringLiteral("100000"));
    SetView({"0.249999999", "0.250000001", "-0.000000001", "0.000000001"});
    Form1->SpeedButton1Click(nullptr);
    ASSERT_TRUE(Form1->Rendering());
}
