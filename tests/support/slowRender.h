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

// A render that lasts far longer than any test: deep inside the set.
inline void StartSlowRender() {
    Form1->Edit9->setText(QStringLiteral("100000"));
    SetView({"-0.3", "-0.1", "-0.1", "0.1"});
    Form1->SpeedButton1Click(nullptr);
    ASSERT_TRUE(Form1->Rendering());
}
