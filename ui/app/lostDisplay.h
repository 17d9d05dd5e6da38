#pragma once

// Ends the program at once when its display connection breaks. The toolkit then calls
// exit(1) from its event loop on X11, and _exit(1) on Wayland, with renders possibly
// still running; the handlers this installs tell every render to stop, say in one line
// that the display was lost and end the process with status 1 (on Wayland before the
// toolkit's own exit, without its display teardown). Call it once the toolkit has
// connected.
void EndAtOnceWhenTheDisplayIsLost();
