#pragma once

class QComboBox;

// The wheel changes Box only while Box has keyboard focus, which a click or Tab gives it
// and the wheel itself never does. Otherwise the wheel event goes on to Box's parents,
// so that a scrolling column keeps scrolling when a box slides under the pointer.
void WheelOnlyWithFocus(QComboBox* Box);
