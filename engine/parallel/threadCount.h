#pragma once

// How many threads one render uses, the worker included: 0 (the default) means one per
// processor the process may run on, 1 keeps the whole render on the worker. Read when a render
// starts.
void SetRenderThreadCount(int Count);
int RenderThreadCount();

// The thread count a render of Height rows, Width columns gets under the setting.
int RenderThreadsFor(int Width, int Height);
