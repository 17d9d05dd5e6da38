#pragma once

#include <QLoggingCategory>

// How long the main window's renders take, from Start to the end handler. Quiet unless
// the toolkit's logging rules enable "spiralux.render.debug" (the end-to-end test does).
Q_DECLARE_LOGGING_CATEGORY(RenderTiming)

void NoteRenderStart();
void NoteRenderEnd(int Width, int Height);
