#pragma once

class QWidget;

// Moves the window so that it lies wholly inside the available area of its screen (the
// area without panels and docks), frame included as far as it is known. A window that
// MayShrink is first made smaller where it is larger than that area, never below its
// minimum size.
void FitIntoAvailableArea(QWidget* Window, bool MayShrink);
