#pragma once

// Ends the program at once when its display connection breaks. The toolkit then calls
// exit(1) from its event loop, with renders possibly still running; the handler this
// registers tells every render to stop, says in one line that the display was lost and
// ends the process with status 1. Call it once the toolkit has connected.
void EndAtOnceWhenTheDisplayIsLost();
