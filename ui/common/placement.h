#pragma once

class QWidget;

// Moves the window so that it lies wholly inside the available area of its screen (the
// area without panels and docks), frame included as far as it is known. A window that
// MayShrink is first made smaller where it is larger than that area, never below its
// minimum size.
void FitIntoAvailableArea(QWidget* Window, bool MayShrink);

// Centres a dialog on its parent's window (when it has a parent) and then fits it into
// the available area, unshrunk: called as it shows, at every opening. Qt's own
// placement guesses the frame sizes and lands off centre without a window manager.
void CentreOnParentWindow(QWidget* Dialog);
