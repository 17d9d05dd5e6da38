#pragma once

class QDialog;
class QWidget;

// Whether the platform lets a program place its windows. A Wayland client cannot: the
// compositor places every window (a dialog over the window it is transient for), and
// moves are ignored. Placement code runs only where it takes effect.
bool PlatformPlacesWindows();

// Moves the window so that it lies wholly inside the available area of its screen (the
// area without panels and docks), frame included as far as it is known. A window that
// MayShrink is first made smaller where it is larger than that area, never below its
// minimum size. Where the platform places windows itself, only the shrinking is done.
void FitIntoAvailableArea(QWidget* Window, bool MayShrink);

// Centres a dialog on its parent's window (when it has a parent) and then fits it into
// the available area, unshrunk: called as it shows, at every opening. Qt's own
// placement guesses the frame sizes and lands off centre without a window manager.
// Where the platform places windows itself, it does nothing: the dialog is transient for
// its parent's window, and the compositor places it over that (GNOME centres it).
void CentreOnParentWindow(QWidget* Dialog);

// Keeps a fixed-size dialog whole: called as it shows, at every opening. A request to
// maximize it or make it full screen (from a title bar, a key or the window manager) is
// taken back, and never ends the program (on Wayland the compositor's size is taken for
// that moment); one to minimize it is taken back too: a modal dialog minimized away
// would leave its blocked parent with no way on.
void KeepDialogWhole(QDialog* Dialog);
