#include "ui/main/renderTiming.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(RenderTiming, "spiralux.render", QtWarningMsg)

namespace {
QElapsedTimer RenderClock;
} // namespace

void NoteRenderStart() {
    RenderClock.start();
}

void NoteRenderEnd(int Width, int Height) {
    if (!RenderTiming().isDebugEnabled() || !RenderClock.isValid()) return;
    qCDebug(RenderTiming, "render %d x %d: %.2f ms", Width, Height,
            static_cast<double>(RenderClock.nsecsElapsed()) / 1e6);
}
