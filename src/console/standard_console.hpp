// The real console: standard input, standard output and the console's own keyboard. One
// source file per platform implements it (standard_console_posix.cpp, _windows.cpp).
#pragma once

#include "console/console.hpp"

namespace scomponi {

// Output is delivered at once when standard output is a console, buffered otherwise.
console make_standard_console();

} // namespace scomponi
