#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "tests/support/fixture.h"

// Shows Window and makes it the active window, as a click on it would on a desktop; the
// offscreen platform gives no activation back by itself when a modal window closes.
inline void ActivateWindow(QWidget* Window) {
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window);
    ASSERT_TRUE(
        UiTest::WaitUntil([Window] { return QApplication::activeWindow() == Window; }, 5000));
}
