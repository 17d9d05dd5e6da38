#pragma once

class QLineEdit;

// When the keyboard focus leaves Box for another control, Box scrolls back to the start
// of its text, as after the program writes it: a long number then shows its sign and
// leading digits rather than the tail the cursor was at. Focus lost to another window or
// to a popup leaves the box as it is, since the user comes back to the same place.
void ShowStartOnLeave(QLineEdit* Box);
