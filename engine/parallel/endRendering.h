#pragma once

// Ends rendering at program exit: every render still in progress is told to stop, its
// rows in progress are given up, and then the helpers end. It also runs on its own when
// the process exits, however it exits.
void EndRendering();
