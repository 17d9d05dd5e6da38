#pragma once

class QLineEdit;

// When the keyboard focus leaves Box for another control, Box scrolls back to the start
// of its text, as after the program writes it: a long number then shows its sign and
// leading digits rather than the tail the cursor was at. Focus lost to another window or
// to a popup leaves the box as it is while the user is away, and for good if the focus
// comes back to it.
void ShowStartOnLeave(QLineEdit* Box);
