#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QWindow>

#include "ui/common/placement.h"

// A dialog open over Owner: centred on it (within Slack pixels) where the platform lets
// the program place windows (X11, offscreen). On Wayland the compositor places it, and
// what the program gives it for that is checked instead: the dialog is transient for
// Owner's window, and its size is fixed, so that the compositor can neither stretch it
// nor place it elsewhere than over its owner.
inline void ExpectPlacedOver(QDialog* Dialog, QWidget* Owner, int Slack) {
    if (PlatformPlacesWindows()) {
        EXPECT_LE((Dialog->frameGeometry().center() - Owner->frameGeometry().center())
                      .manhattanLength(),
                  Slack);
        return;
    }
    ASSERT_NE(Dialog->windowHandle(), nullptr);
    EXPECT_EQ(Dialog->windowHandle()->transientParent(), Owner->windowHandle());
    EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize());
    EXPECT_EQ(Dialog->windowHandle()->minimumSize(), Dialog->windowHandle()->maximumSize());
}
