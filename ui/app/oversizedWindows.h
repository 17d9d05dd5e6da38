#pragma once

// A window can grow beyond what memory allows: another client may size it past its
// maximum size where no window manager holds it to that, and under a memory limit even
// a window of its maximum size may get no back buffer from the toolkit. Then
// - a window sized past its maximum size is sized back to it at once;
// - a widget whose window has no back buffer is not painted: the toolkit's painter
//   would not be active, and some of the toolkit's own widgets crash painting with
//   such a painter. The window says "Out of memory." once, until it can be painted
//   again, which it is when its size changes and the buffer can be had.
// Call it once the application exists; a further call does nothing.
void KeepOversizedWindowsAlive();
