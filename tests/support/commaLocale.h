#pragma once

#include <string>

// The name of a locale whose decimal separator is a comma, for the C library's locale
// calls. When the system has none installed, one is compiled from its locale sources
// (the locales package) into a folder of the process's own, which LOCPATH then points
// the C library to; child processes inherit it. Empty when neither works.
std::string CommaLocale();
