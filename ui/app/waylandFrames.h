#pragma once

// Qt 6.4's Wayland platform asks the compositor for a callback with every frame a window
// commits, and answers that callback on a thread of its own, where it destroys it. Hiding
// the window destroys the same callback on the main thread, without a lock between the
// two: a window hidden at the moment its last frame is answered has the callback
// destroyed twice, and the Wayland client library aborts the program. (Qt 6.5 mended it.)
// So under Qt 6.4 on Wayland a window about to be hidden or destroyed first waits for the
// answer to its last frame, at most a tenth of a second (the platform's own patience with
// a compositor that stops answering). Elsewhere it does nothing. Call it once the
// application exists; a further call does nothing.
void WaitForTheLastFrameBeforeHiding();
