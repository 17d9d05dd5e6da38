#pragma once

#include <string>

// Whether the windowing system the program will use can be reached. Only the X11 way is
// checked (DISPLAY set and a server answering); any other platform chosen through the
// environment is left to the toolkit. On failure, Problem holds one line for the user.
bool DisplayAvailable(std::string& Problem);
