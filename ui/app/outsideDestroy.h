#pragma once

// Another client may destroy one of the program's windows (XDestroyWindow, as
// `xdotool windowclose` does). The toolkit does not notice: the main window would be
// gone with the program and its renders running on, and a modal dialog gone with its
// modal state kept, so that nothing could end it. This makes such a destroy a close:
// the main window's ends the program as its close does, a dialog's rejects it as Esc
// would. Any other window is closed. A window that stays gets a new native window for
// its next showing. X11 only; call it once the toolkit has connected (a further call
// does nothing).
void CloseWindowsDestroyedFromOutside();
