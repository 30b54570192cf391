// The real console: standard input, standard output and the console's own keyboard. One
// source file per platform implements it (standard_console_posix.cpp, _windows.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.hpp"

namespace scomponi {

// Output is delivered at once when standard output is a console, buffered otherwise.
console make_standard_console();

// The system's own words for an error code of the console's reads and writes.
struct system_message {
    std::array<char, 256> text{};
    std::size_t size = 0;
    std::string_view view() const { return {text.data(), size}; }
};
system_message describe_system_error(int code);

// The command line's arguments in UTF-8, as the operand is read ("x\u00B2", the minus sign
// U+2212). Windows gives main its arguments in the ANSI code page, which has neither: there
// they are taken again from the wide command line. Elsewhere they are argv itself. The
// arguments stay valid for the whole run.
struct command_arguments {
    int argc;
    const char* const* argv;
};
command_arguments arguments_in_utf8(int argc, char** argv);

// Standard error, unbuffered; a failure to write there is not reported anywhere. The bytes
// go as they are (a path, the system's own words).
void write_standard_error(std::string_view text);
// A text of the program's (Latin-1, like the dialogue's) on standard error, in the locale's
// character set as every output's texts: UTF-8 where the locale is, wide characters on a
// Windows console.
void write_standard_error_text(std::string_view text);

} // namespace scomponi
