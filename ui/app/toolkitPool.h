#pragma once

// The toolkit splits large fills, image conversions and scalings over its thread pool
// and waits for every part. A part handed to a pool thread that could not be started is
// never done, and the painting waits for it forever: that happens when memory runs
// short, as it does when a window grows huge. So the pool's threads are all started now,
// while there is room for them, and kept for the program's life; the toolkit's work then
// only ever goes to threads that exist. Threads is the pool's size; 0 keeps the
// toolkit's own choice (one per processor). Call it once the application exists.
void KeepToolkitPoolStarted(int Threads);
